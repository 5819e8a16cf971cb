#pragma once
// A small file system that can be filled to the last byte: a 64 KiB tmpfs
// mounted on a temporary folder (only possible as root). Tests that need a
// full disk skip when Mounted() is false.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

class TFullDisk {
public:
    TFullDisk()
    {
        if (::geteuid() != 0 || !m_Dir.isValid())
            return;
        m_bMounted = ::mount("tmpfs", QFile::encodeName(m_Dir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TFullDisk()
    {
        if (m_bMounted)
            ::umount2(QFile::encodeName(m_Dir.path()).constData(), MNT_DETACH);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Mounted() const { return m_bMounted; }
    // Mounts the folder again read-only (root writes nothing there either).
    bool MakeReadOnly()
    {
        return m_bMounted
               && ::mount("tmpfs", QFile::encodeName(m_Dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                      "size=64k")
            == 0;
    }
    QString Path(const QString& Name) const { return m_Dir.path() + QLatin1Char('/') + Name; }
    QString Dir() const { return m_Dir.path(); }

    // Writes a filler file until the file system refuses more. True when
    // the disk is full afterwards.
    bool Fill()
    {
        QFile f(Path(QStringLiteral(".filler")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        while (f.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (f.write(byte) == 1) {
        }
        return true;
    }
    // Removes the filler again.
    void Free() { QFile::remove(Path(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_Dir;
    bool m_bMounted = false;
};
