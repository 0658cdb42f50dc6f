/*
 * Owns the network manager and the running put tasks. Each put becomes a task parented to the
 * client and is kept in a list until its finished signal removes it and schedules its deletion. A
 * client asked to release itself deletes itself once that list is empty.
 */
#include "kits/ObjectStorageClient.h"

#include "kits/PutObjectTask.h"
#include "platform/BoundedNetwork.h"

ObjectStorageClient::ObjectStorageClient(Configuration configuration, QObject* parent)
    : QObject(parent),
      configuration_(std::move(configuration)),
      manager_(
          new BoundedNetworkAccessManager(BoundedNetworkAccessManager::kMaxAnswerBytes, this)) {}

ObjectStorageClient::~ObjectStorageClient() {
    // Tasks go first, so no reply torn down with the manager reports into them.
    const auto running = std::exchange(tasks_, {});
    qDeleteAll(running);
}

void ObjectStorageClient::putObject(const PutObjectRequest& request, Completion completion) {
    auto* task = new PutObjectTask(manager_, configuration_, request, std::move(completion), this);
    tasks_.append(task);
    connect(task, &PutObjectTask::finished, this, [this, task] { taskFinished(task); });
    task->start();
}

void ObjectStorageClient::releaseWhenIdle() {
    releaseWhenIdle_ = true;
    if (tasks_.isEmpty()) deleteLater();
}

void ObjectStorageClient::taskFinished(PutObjectTask* task) {
    tasks_.removeOne(task);
    task->deleteLater();
    // The client deletes itself through deleteLater, not at once, because this runs inside the
    // lambda connected to the task's finished signal.
    if (releaseWhenIdle_ && tasks_.isEmpty()) deleteLater();
}
