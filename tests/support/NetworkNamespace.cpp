#include "support/NetworkNamespace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include "kits/RouteTable.h"
#include "support/Ui.h"

namespace {
constexpr const char* kInsideVariable = "VANTIRO_TEST_INSIDE_NETWORK_NAMESPACE";
// The inner run starts the sanitized program and walks the app: a few seconds, far more under
// load.
constexpr int kInnerRunMs = 300 * 1000;
// The kernel changes a carrier within milliseconds on a quiet machine; on a loaded one its
// worker may wait far longer for a processor.
constexpr int kCarrierChangeMs = 30 * 1000;

// `name` on the path, or in the system folders a user's path may leave out.
QString program(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
}

const QStringList kUnshare{"--user", "--map-root-user", "--net"};

// Waits until the kernel shows `link` with a carrier or without one, as the app reads it.
void waitForCarrier(const QString& link, bool carries) {
    const QByteArray name = link.toLatin1();
    EXPECT_TRUE(ui::waitUntil([&] { return RouteTable::kernelLinkCarries(name) == carries; },
                              kCarrierChangeMs))
        << link.toStdString() << (carries ? " has no carrier" : " keeps its carrier");
}
}  // namespace

namespace networkNamespace {
bool inside() {
    return qEnvironmentVariableIsSet(kInsideVariable);
}

void runCurrentTestInside() {
    const QString unshare = program("unshare");
    const QString ipProgram = program("ip");
    if (unshare.isEmpty()) GTEST_SKIP() << "no unshare (util-linux) to make a network namespace";
    if (ipProgram.isEmpty()) GTEST_SKIP() << "no ip (iproute2) to set up the network namespace";
    QProcess probe;
    probe.start(unshare, kUnshare + QStringList{ipProgram, "link", "set", "lo", "up"});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "this system makes no network namespace for this user: "
                     << probe.readAllStandardError().toStdString();

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kInsideVariable, "1");
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QString filter =
        QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    run.start(unshare, kUnshare + QStringList{QCoreApplication::applicationFilePath(), filter});
    const bool ended = run.waitForFinished(kInnerRunMs);
    if (!ended) run.kill();
    const std::string output = run.readAll().toStdString();
    EXPECT_TRUE(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                output.find("[  PASSED  ] 1 test.") != std::string::npos)
        << "the run inside the network namespace:\n"
        << output;
}

void ip(const QString& arguments) {
    QProcess ip;
    ip.setProcessChannelMode(QProcess::MergedChannels);
    ip.start(program("ip"), arguments.split(' '));
    ASSERT_TRUE(ip.waitForFinished(60000)) << "ip " << arguments.toStdString();
    EXPECT_EQ(ip.exitCode(), 0) << "ip " << arguments.toStdString() << ": "
                                << ip.readAll().toStdString();
}

void addCabledLink(const QString& link, const QString& otherEnd) {
    ip(QString("link add %1 type veth peer name %2").arg(link, otherEnd));
    ip(QString("link set %1 up").arg(otherEnd));
    ip(QString("link set %1 up").arg(link));
    waitForCarrier(link, true);
}

void setCablePlugged(const QString& link, const QString& otherEnd, bool plugged) {
    ip(QString("link set %1 %2").arg(otherEnd, plugged ? "up" : "down"));
    waitForCarrier(link, plugged);
}
}  // namespace networkNamespace
