#include "config/VersionFileIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

QString JoinedPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

struct TFolder {
    QString Path;
    QString Canonical;  // its real path
};

struct TFound {
    QString Folder;
    QString Path;
};

// What one walk has gathered so far.
struct TWalk {
    QSet<QString> Wanted;                 // lower-case file names
    QSet<QString> Seen;                   // real paths of the folders taken
    QHash<QString, QList<TFound>> Found;  // lower-case file name -> files
    int Read = 0;                         // entries read
};

// Reads one folder's entries (while the bound allows): wanted files are
// noted, and with bDescend its folders not seen yet go to Next. A folder
// that is not a link is its parent's real path plus its name: only links
// are resolved.
void ReadFolder(const TFolder& Folder, bool bDescend, TWalk& Walk, QList<TFolder>& Next)
{
    constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QDirIterator it(Folder.Path, kEntries);
    while (Walk.Read < kVersionFileEntryLimit && it.hasNext()) {
        it.next();
        ++Walk.Read;
        const QFileInfo fi = it.fileInfo();
        if (fi.isDir()) {
            if (!bDescend)
                continue;
            const QString canonical = fi.isSymLink() || Folder.Canonical.isEmpty()
                ? fi.canonicalFilePath()
                : JoinedPath(Folder.Canonical, fi.fileName());
            if (!canonical.isEmpty() && !Walk.Seen.contains(canonical)) {
                Walk.Seen.insert(canonical);
                Next.append({JoinedPath(Folder.Path, fi.fileName()), canonical});
            }
        } else if (fi.isFile()) {
            const QString lower = fi.fileName().toLower();
            if (Walk.Wanted.contains(lower))
                Walk.Found[lower].append({Folder.Path, JoinedPath(Folder.Path, fi.fileName())});
        }
    }
}

bool FolderBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

TVersionFileIndex::TVersionFileIndex(const QStringList& FileNames)
{
    for (const QString& name : FileNames)
        if (!name.isEmpty() && !m_Names.contains(name.toLower()))
            m_Names << name.toLower();
}

QStringList TVersionFileIndex::Find(const QString& Root, const QString& FileName)
{
    auto tree = m_Trees.find(Root);
    if (tree == m_Trees.end())
        tree = m_Trees.insert(Root, Walk(Root));
    return tree->ByName.value(FileName.toLower());
}

int TVersionFileIndex::EntriesRead(const QString& Root) const
{
    return m_Trees.value(Root).EntriesRead;
}

TVersionFileIndex::TTree TVersionFileIndex::Walk(const QString& Root) const
{
    TWalk walk;
    walk.Wanted = QSet<QString>(m_Names.cbegin(), m_Names.cend());
    const QFileInfo rootInfo(Root);
    if (!walk.Wanted.isEmpty() && rootInfo.isDir()) {
        // Level by level, each real folder once (a link loop ends).
        walk.Seen.insert(rootInfo.canonicalFilePath());
        QList<TFolder> level{{QDir::fromNativeSeparators(Root), rootInfo.canonicalFilePath()}};
        for (int depth = 0; depth <= kVersionFileDepth && !level.isEmpty(); ++depth) {
            std::stable_sort(level.begin(), level.end(),
                             [](const TFolder& a, const TFolder& b) { return FolderBefore(a.Path, b.Path); });
            QList<TFolder> next;
            for (const TFolder& folder : std::as_const(level))
                ReadFolder(folder, depth < kVersionFileDepth, walk, next);
            level = next;
        }
    }
    // Folders in sorted order; within a folder as the file system gave them.
    TTree tree;
    tree.EntriesRead = walk.Read;
    for (auto i = walk.Found.begin(); i != walk.Found.end(); ++i) {
        std::stable_sort(i->begin(), i->end(), [](const TFound& a, const TFound& b) { return FolderBefore(a.Folder, b.Folder); });
        QStringList& list = tree.ByName[i.key()];
        for (const TFound& f : std::as_const(*i))
            list << f.Path;
    }
    return tree;
}
