#pragma once
// Writing a whole file so that a failure never leaves a broken file under its
// name: the bytes go to a new temporary file in the same folder, every write,
// the flush, the sync to disk and the close are checked, and only then is the
// temporary file renamed over the target. On any failure the temporary file
// is removed and the old file (if any) is left exactly as it was.
//
// Every file the program writes for the user (settings, profiles, lists,
// scripts, reports, logs) goes through this one routine.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes bytes as the whole content of fileName. An existing file keeps its
// permissions; a new one gets the usual permissions of a new file (umask)
// plus addPermissions. False on any failure, with a readable reason in
// errorText (when given), naming the file.
bool SafeWriteFile(const QString& fileName, const QByteArray& bytes, QString* errorText = nullptr,
                   QFileDevice::Permissions addPermissions = {});

// The message a failed write shows the user: "Cannot write the file \"name\": reason".
QString SafeWriteErrorText(const QString& fileName, const QString& reason);

enum class TPlaceResult {
    Placed,     // the file now has the new name
    NameTaken,  // something exists under the new name (and bReplace was false)
    Failed,     // the move failed for another reason (errorText says why)
};

// Gives the file from the name to, in one step, within one file system.
// bReplace: an existing file under to is replaced. Otherwise the move never
// replaces anything, also when a file appears under to at the last moment
// (another program writing into the same folder): NameTaken, from is kept.
TPlaceResult MoveIntoPlace(const QString& from, const QString& to, bool bReplace, QString* errorText = nullptr);
