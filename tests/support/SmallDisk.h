#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

// A file system of a few kilobytes (tmpfs) mounted on a temporary folder, that a test
// can fill to the last byte. It is mounted in a mount namespace of the test's own, so
// that no one else sees it and a test that dies takes it along; where the system
// refuses either, mounted() is false and reason() says why.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64) {
        reason_ = ownMountNamespaceProblem();
        if (!reason_.isEmpty()) return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            reason_ = QStringLiteral("tmpfs cannot be mounted: ") + errorText();
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& reason() const { return reason_; }
    QString path() const { return folder_.path(); }

    // Writes a file named "filler" until no byte more fits; false on any other failure.
    bool fill() const {
        const int fd =
            ::open(QFile::encodeName(folder_.filePath(QStringLiteral("filler"))).constData(),
                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const char block[4096] = {};
        ssize_t written = 0;
        do written = ::write(fd, block, sizeof block);
        while (written > 0 || (written < 0 && errno == EINTR));
        const bool full = errno == ENOSPC;
        return ::close(fd) == 0 && full;
    }

private:
    // Once for the test's process: its mounts are its own from then on, and none of
    // them reaches the namespace it came from. Empty, or why not.
    static const QString& ownMountNamespaceProblem() {
        static const QString problem = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return QStringLiteral("no mount namespace of its own: ") + errorText();
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("its mounts cannot be kept to itself: ") + errorText();
            return QString();
        }();
        return problem;
    }
    static QString errorText() { return QString::fromLocal8Bit(std::strerror(errno)); }

    QTemporaryDir folder_;
    bool mounted_ = false;
    QString reason_;
};
