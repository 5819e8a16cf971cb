#pragma once
// The version files (ffmpeg.ver, MediaInfo.ver...) below the folders the
// tool search looks in. Each tree is walked once, on its first question,
// for every name the index was made for, so finding four tools reads a
// folder once, not four times.
//
// The walk goes level by level, folders in sorted order (letter case
// ignored), at most kVersionFileDepth levels below the root, and stops after
// kVersionFileEntryLimit entries: a large tree costs a bounded time.
#include <QHash>
#include <QString>
#include <QStringList>

// Folder levels below a root that are searched.
inline constexpr int kVersionFileDepth = 3;
// Most directory entries one walk reads: a copy of the program unpacked into
// a large folder (a home or download folder) must not walk all of it at
// every start.
inline constexpr int kVersionFileEntryLimit = 2000;

class TVersionFileIndex {
public:
    explicit TVersionFileIndex(const QStringList& fileNames);

    // The files named fileName (any letter case; one of the names the index
    // was made for) below root: folders in sorted order, within a folder as
    // the file system lists them.
    QStringList Find(const QString& root, const QString& fileName);
    // How many entries the walk of root read (0 before the first question).
    int EntriesRead(const QString& root) const;

private:
    struct TTree {
        QHash<QString, QStringList> ByName;  // lower-case file name -> paths
        int EntriesRead = 0;
    };
    TTree Walk(const QString& root) const;

    QStringList m_Names;  // lower case
    QHash<QString, TTree> m_Trees;
};
