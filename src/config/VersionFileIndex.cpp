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
// noted, and with bDescend its folders not seen yet go to next. A folder
// that is not a link is its parent's real path plus its name: only links
// are resolved.
void ReadFolder(const TFolder& folder, bool bDescend, TWalk& walk, QList<TFolder>& next)
{
    constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QDirIterator it(folder.Path, kEntries);
    while (walk.Read < kVersionFileEntryLimit && it.hasNext()) {
        it.next();
        ++walk.Read;
        const QFileInfo fi = it.fileInfo();
        if (fi.isDir()) {
            if (!bDescend)
                continue;
            const QString canonical = fi.isSymLink() || folder.Canonical.isEmpty()
                ? fi.canonicalFilePath()
                : JoinedPath(folder.Canonical, fi.fileName());
            if (!canonical.isEmpty() && !walk.Seen.contains(canonical)) {
                walk.Seen.insert(canonical);
                next.append({JoinedPath(folder.Path, fi.fileName()), canonical});
            }
        } else if (fi.isFile()) {
            const QString lower = fi.fileName().toLower();
            if (walk.Wanted.contains(lower))
                walk.Found[lower].append({folder.Path, JoinedPath(folder.Path, fi.fileName())});
        }
    }
}

bool FolderBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

TVersionFileIndex::TVersionFileIndex(const QStringList& fileNames)
{
    for (const QString& name : fileNames)
        if (!name.isEmpty() && !m_Names.contains(name.toLower()))
            m_Names << name.toLower();
}

QStringList TVersionFileIndex::Find(const QString& root, const QString& fileName)
{
    auto tree = m_Trees.find(root);
    if (tree == m_Trees.end())
        tree = m_Trees.insert(root, Walk(root));
    return tree->ByName.value(fileName.toLower());
}

int TVersionFileIndex::EntriesRead(const QString& root) const
{
    return m_Trees.value(root).EntriesRead;
}

TVersionFileIndex::TTree TVersionFileIndex::Walk(const QString& root) const
{
    TWalk walk;
    walk.Wanted = QSet<QString>(m_Names.cbegin(), m_Names.cend());
    const QFileInfo rootInfo(root);
    if (!walk.Wanted.isEmpty() && rootInfo.isDir()) {
        // Level by level, each real folder once (a link loop ends).
        walk.Seen.insert(rootInfo.canonicalFilePath());
        QList<TFolder> level{{QDir::fromNativeSeparators(root), rootInfo.canonicalFilePath()}};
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
