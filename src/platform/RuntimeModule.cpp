/*
 * Loads the library through QLibrary, resolves one entry point and keeps the reason for any
 * failure in error_. finish then logs, once per attempt, why no factory came. tried_ marks an
 * attempt as done, so factory() does not try again until forgetLoad clears it.
 */
#include "platform/RuntimeModule.h"

#include <QCoreApplication>
#include <QLibrary>

RuntimeModule::RuntimeModule(const char* fileName, const char* what, Category category)
    : fileName_(fileName), what_(what), category_(category) {}

QString RuntimeModule::libraryPath() const {
    if (!path_.isEmpty()) return path_;
    return QCoreApplication::applicationDirPath() + '/' + QString::fromUtf8(fileName_);
}

void RuntimeModule::setLibraryPath(const QString& path) {
    path_ = path;
    forgetLoad();
}

void RuntimeModule::forgetLoad() {
    tried_ = false;
    factory_ = nullptr;
    error_.clear();
}

// tried_ is set before loading, so a failed load is not repeated on the next factory() call.
QFunctionPointer RuntimeModule::resolve(const char* entryPoint) {
    tried_ = true;
    QLibrary library(libraryPath());
    if (!library.load()) {
        error_ = library.errorString();
        return nullptr;
    }
    QFunctionPointer entry = library.resolve(entryPoint);
    if (!entry) error_ = library.errorString();
    return entry;
}

void RuntimeModule::finish(bool resolved) {
    if (factory_) return;
    // An entry point that resolved but gave no factory leaves no library error, so the message
    // names the missing factory instead.
    if (resolved) error_ = QStringLiteral("the library made no %1").arg(QString::fromUtf8(what_));
    qCWarning(category_) << what_ << "not available:" << error_;
}
