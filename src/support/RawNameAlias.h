#pragma once
// A file whose name is not valid UTF-8 (its bytes carried as in
// support/RawNames.h) cannot be opened through Qt's paths, nor handed to
// ffmpeg or the MediaInfo library as a Qt string. It is reached through an
// alias instead: a symbolic link with a valid UTF-8 name (the undecodable
// bytes shown as U+FFFD) in a folder of this process under the user's
// runtime folder, pointing at the file's real bytes. Every reader and ffmpeg
// open the link as any other path; the output that goes "beside the input"
// goes beside the real file (RawNameAliasFolder). The links are removed when
// the process ends (RemoveRawNameAliases) or, left by a process that was
// killed, at the next start (RemoveStaleRawNameAliases).
#include <QString>

// The folder that holds every process's aliases.
QString RawNameAliasRoot();

// Makes the alias of an existing regular file named RawPath (a name with
// escaped bytes; a relative name is taken from the current folder). Returns
// the alias path, or an empty string with Error set ("not a regular file",
// the system's message...).
QString MakeRawNameAlias(const QString& RawPath, QString* Error = nullptr);

// True when Path is an alias made by MakeRawNameAlias (of any process).
bool IsRawNameAlias(const QString& Path);

// The folder of the real file an alias points at (escaped bytes kept); empty
// when Path is no alias or the link cannot be read.
QString RawNameAliasFolder(const QString& Path);

// The real file an alias points at (escaped bytes kept); Path itself when it
// is no alias.
QString RawNameAliasTarget(const QString& Path);

// Removes the aliases of this process.
void RemoveRawNameAliases();

// Removes the alias folders of processes that no longer run.
void RemoveStaleRawNameAliases();
