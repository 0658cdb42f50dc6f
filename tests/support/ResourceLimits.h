#pragma once
#include <sys/resource.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <csignal>

// While it lives, files of the process grow to `bytes` only, as on a disk that is full: a
// write past it fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// While it lives, the process opens files as the unprivileged user "nobody" (65534): a file
// only its owner may read, which root could open all the same, cannot be opened (see
// closeFiles()).
class OpeningAsNobody {
public:
    static constexpr uid_t kNobody = 65534;
    // Makes the files in the folder readable by their owner alone, and the folder and those
    // in it searchable by anyone: another user finds the files but cannot open them.
    static void closeFiles(const QString& folder) {
        const auto searchable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                QFileDevice::ExeOther;
        QFile::setPermissions(folder, searchable);
        for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            QFile::setPermissions(path, it.fileInfo().isDir()
                                            ? searchable
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    OpeningAsNobody() : saved_(::geteuid()) { ::seteuid(kNobody); }
    ~OpeningAsNobody() { ::seteuid(saved_); }
    OpeningAsNobody(const OpeningAsNobody&) = delete;
    OpeningAsNobody& operator=(const OpeningAsNobody&) = delete;

private:
    uid_t saved_;
};
