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

TVersionFileIndex::TTree TVersionFileIndex::Walk(const QString& root) const
{
    int read = 0;
    struct TFound {
        QString Folder;
        QString Path;
    };
    struct TFolder {
        QString Path;
        QString Canonical;
    };
    const QSet<QString> wanted(m_Names.cbegin(), m_Names.cend());
    QHash<QString, QList<TFound>> found;
    const QFileInfo rootInfo(root);
    if (!wanted.isEmpty() && rootInfo.isDir()) {
        // Level by level, each real folder once (a link loop ends), the
        // entries counted as they are read. A folder that is not a link is
        // its parent's real path plus its name: only links are resolved.
        const QString rootCanonical = rootInfo.canonicalFilePath();
        QSet<QString> seen{rootCanonical};
        QList<TFolder> level{{QDir::fromNativeSeparators(root), rootCanonical}};
        constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (int depth = 0; depth <= kVersionFileDepth && !level.isEmpty(); ++depth) {
            std::stable_sort(level.begin(), level.end(), [](const TFolder& a, const TFolder& b) {
                return QString::compare(a.Path, b.Path, Qt::CaseInsensitive) < 0;
            });
            QList<TFolder> next;
            for (const TFolder& folder : std::as_const(level)) {
                QDirIterator it(folder.Path, kEntries);
                while (read < kVersionFileEntryLimit && it.hasNext()) {
                    it.next();
                    ++read;
                    const QFileInfo fi = it.fileInfo();
                    if (fi.isDir()) {
                        if (depth >= kVersionFileDepth)
                            continue;
                        const QString canonical = fi.isSymLink() || folder.Canonical.isEmpty()
                            ? fi.canonicalFilePath()
                            : JoinedPath(folder.Canonical, fi.fileName());
                        if (!canonical.isEmpty() && !seen.contains(canonical)) {
                            seen.insert(canonical);
                            next.append({JoinedPath(folder.Path, fi.fileName()), canonical});
                        }
                    } else if (fi.isFile()) {
                        const QString lower = fi.fileName().toLower();
                        if (wanted.contains(lower))
                            found[lower].append({folder.Path, JoinedPath(folder.Path, fi.fileName())});
                    }
                }
            }
            level = next;
        }
    }
    // Folders in sorted order; within a folder as the file system gave them.
    TTree tree;
    tree.EntriesRead = read;
    for (auto i = found.begin(); i != found.end(); ++i) {
        std::stable_sort(i->begin(), i->end(), [](const TFound& a, const TFound& b) {
            return QString::compare(a.Folder, b.Folder, Qt::CaseInsensitive) < 0;
        });
        QStringList& list = tree.ByName[i.key()];
        for (const TFound& f : std::as_const(*i))
            list << f.Path;
    }
    return tree;
}

