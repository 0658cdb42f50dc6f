/*
 * Checks how UserDefaults stores its values in an INI file under the test home's
 * Library/Preferences. Awkward texts must read back the same from the file and from a fresh
 * instance. Changes must reach the file without synchronize, values synchronized before a SIGKILL
 * must survive, and another process's half-written temporary file must not disturb a write.
 * QSettings and plain file reads serve as readers that do not go through UserDefaults.
 * resetForTesting drops the instance in memory, so values read after it must come from disk.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <csignal>
#include <cstdio>

#include "platform/UserDefaults.h"
#include "support/AppTest.h"

namespace {
QString preferencesFile(const QString& home) {
    return home + "/Library/Preferences/defaults.ini";
}
}  // namespace

class UserDefaultsTest : public AppTest {};

TEST_F(UserDefaultsTest, TheFileReadsBackAsTheSameTexts) {
    // Each value carries something the INI format treats specially: quotes and backslashes,
    // commas, a leading @Variant, line breaks and tabs, padding spaces, comment and section
    // characters, a %U escape, an empty text, non-text values, and a key with %, / and non-ASCII
    // characters. Values are compared as text, so 42 must read "42" and true must read "true".
    const QVariantMap values{{"plain", "abc"},
                             {"chinese", QString::fromUtf8("北京市 朝阳区")},
                             {"quotes", "say \"hi\" \\ back\\"},
                             {"commas", "a, b,c"},
                             {"at", "@Variant(not one)"},
                             {"lines", "one\ntwo\r\tthree"},
                             {"spaces", "  padded  "},
                             {"signs", "; # = [x] %U0041"},
                             {"empty", ""},
                             {"number", 42},
                             {"truth", true},
                             {"odd key %/ü中", "v"}};
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        defaults.setObject(it.value(), it.key());
    defaults.synchronize();

    const QSettings settings(preferencesFile(homePath()), QSettings::IniFormat);
    // The same number of keys means no key was lost or split into several.
    EXPECT_EQ(settings.allKeys().size(), values.size());
    UserDefaults::resetForTesting();
    UserDefaults& again = UserDefaults::standardUserDefaults();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        EXPECT_EQ(settings.value(it.key()).toString(), it.value().toString())
            << it.key().toStdString();
        EXPECT_EQ(again.stringForKey(it.key()), it.value().toString()) << it.key().toStdString();
    }
    // Only the owner may read or write the file. The User flags name the same bits as the Owner
    // ones.
    EXPECT_EQ(QFile::permissions(preferencesFile(homePath())),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
}

TEST_F(UserDefaultsTest, ChangesReachTheFileWithoutSynchronizing) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject("7", "userID");
    // Without synchronize the write lands later, so the test polls the file.
    ASSERT_TRUE(ui::waitUntil([&] {
        return QSettings(preferencesFile(homePath()), QSettings::IniFormat).value("userID") == "7";
    }));
    defaults.removeObjectForKey("userID");
    ASSERT_TRUE(ui::waitUntil([&] {
        return !QSettings(preferencesFile(homePath()), QSettings::IniFormat).contains("userID");
    }));
}

TEST_F(UserDefaultsTest, ASynchronizedValueSurvivesTheProcessBeingKilled) {
    UserDefaults::standardUserDefaults().setObject("before", "state");
    UserDefaults::standardUserDefaults().synchronize();
    // The child process writes, synchronizes, writes once more without synchronizing, and then
    // kills itself with SIGKILL, so no destructor or exit handler can flush that last value.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("after", "state");
        defaults.setObject("1", "kept");
        defaults.synchronize();
        defaults.setObject("never synchronized", "lost");
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Only a death by SIGKILL proves that the child reached the kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // A fresh instance reads the disk. The synchronized values are there, and the unsynchronized
    // one is not.
    UserDefaults::resetForTesting();
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.stringForKey("state"), "after");
    EXPECT_EQ(defaults.stringForKey("kept"), "1");
    EXPECT_FALSE(defaults.hasKey("lost"));
}

// Another process on the same home is in the middle of writing the preferences through a
// temporary file of its own when this one writes them: neither write spoils the other's,
// and the file ends whole, as the last one to finish wrote it.
TEST_F(UserDefaultsTest, AWriteOfAnotherProcessUnderWayLeavesTheFileWhole) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject("mine", "state");
    defaults.synchronize();
    const QString path = preferencesFile(homePath());
    // The other writer's text is made long so that its first 100 bytes are clearly a partial file.
    const QByteArray theirs = "[General]\nstate=theirs\nuserID=" + QByteArray(4000, '8') + "\n";
    QFile other(path + ".new");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The partial file is flushed so that it exists on disk while this process synchronizes.
    ASSERT_EQ(other.write(theirs.left(100)), 100);
    ASSERT_TRUE(other.flush());

    defaults.setObject("mine again", "state");
    defaults.synchronize();
    // This process's write lands even though the other temporary file is half done.
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("state"), "mine again");

    ASSERT_EQ(other.write(theirs.mid(100)), theirs.size() - 100);
    other.close();
    // Finishing the other writer's file and renaming it over the preferences must leave exactly
    // their bytes. This process's write did not add to or cut their temporary file.
    ASSERT_EQ(std::rename(QFile::encodeName(path + ".new").constData(),
                          QFile::encodeName(path).constData()),
              0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), theirs);
}
