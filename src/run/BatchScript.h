#pragma once
// The script a conversion walk writes instead of running ffmpeg: a Windows
// batch file (".bat", lines ended by CR LF) or a POSIX shell script (any
// other name), both of the same structure: a header that sets the ffmpeg
// path, per file an empty line, a comment line with the file number and one
// command line per pass, and at the end an empty line and a pause.
//
// A job list (".txt") is for other runners (GNU parallel, xargs -P, a
// cluster's job array): one complete shell command per file and nothing else,
// quoted as in the shell form, the two passes of a file joined by "&&" in
// one line that runs in its own temporary folder, so that lines can run at
// the same time. Every line is one whole command whatever the names hold.
//
// In the shell form and in job lists ffmpeg writes the temporary name a run
// uses (OutputPlacement, with the shell's id), and the file gets its name
// ("mv") only when ffmpeg succeeded: a script or list that is stopped leaves
// only temporary files, which the next script line or run for that output
// removes.
//
// A shell script may carry a job list of the same files beside it
// ("name.jobs" next to "name.sh"): its header then names the command that
// runs the list N at a time with GNU parallel.
//
// The shell script keeps going after a failed command and ends with a
// non-zero status when any command failed; its final pause waits for Enter
// only when its standard input is a terminal.
//
// No character of a file name is ever interpreted by the script's
// interpreter: the shell form quotes every word that needs it with single
// quotes (a ' written as '\''), the batch form doubles "%"; a name the batch
// form cannot hold safely (a double quote or a line break in it) has its
// commands written as comment lines.
#include <QString>
#include <QStringList>

struct TEncodingParams;

enum TScriptKind { skBatch, skShell, skJobList };

// ".bat" and ".cmd" (any letter case): the batch form; ".txt": a job list;
// anything else: shell.
TScriptKind ScriptKindForFile(const QString& FileName);

// A word for a POSIX shell: always single-quoted. A line feed or carriage
// return is written outside the quotes as "$vx_lf" / "$vx_cr", so that a
// quoted word never spans two lines; a command holding such a word starts
// with ShellLineBreakSetup.
QString ShellQuote(const QString& Word);
// The text holds a line feed or a carriage return.
bool HasLineBreak(const QString& Text);
// Sets the variables ShellQuote refers to (POSIX sh: dash has no $'...').
QString ShellLineBreakSetup();
// A word for a POSIX shell: as it is when it holds only characters the shell
// takes literally, else single-quoted.
QString ShellWord(const QString& Word);
// A text for a batch file with "%" doubled (read back as one "%").
QString BatchProtect(const QString& Text);
// The batch file cannot hold this name inside double quotes.
bool BatchUnsafeName(const QString& Name);

// The job list that goes beside a shell script: the script's name with its
// extension replaced by ".jobs" ("/a/run.sh" -> "/a/run.jobs"; a name
// without one gets ".jobs" added).
QString JobListFileFor(const QString& ScriptFile);

// The number of slashes on each side of a file's comment line.
inline constexpr int ScriptRuleSlashes = 33;

class TBatchScript {
public:
    explicit TBatchScript(TScriptKind Kind = skBatch);

    TScriptKind Kind() const { return m_Kind; }
    // A shell script only: the job list JobListFile is written beside the
    // script by Save, one job line per file, and the script's header says
    // to run it Jobs at a time. Call before Begin; ignored by other forms.
    void SetJobList(const QString& JobListFile, int Jobs);
    const QString& JobListFile() const { return m_JobListFile; }
    // "@echo off" (batch) or "#!/bin/sh" (shell, then the lines on the job
    // list when there is one); nothing in a job list.
    void Begin();
    // The line that sets the ffmpeg path.
    void SetFFmpeg(const QString& FFmpegPath);
    // The empty line and the comment line of file FileNo.
    void AddFileHeader(int FileNo);
    // The command line(s) of a file: one pass, or the first and second pass.
    void AddCommands(const TEncodingParams& Ep, bool bTwoPass);
    // The empty line and the pause at the end.
    void End();

    const QStringList& Lines() const { return m_Lines; }
    // The lines, each ended by CR LF (batch) or LF (shell), the last one too.
    QString Text() const;
    // The job list beside a shell script (SetJobList), each line ended by LF.
    QString JobListText() const;
    // Writes Text as UTF-8 (the shell form executable by its owner), then
    // the job list when there is one. False when a file cannot be written
    // (that file's old content then stays, ErrorText says why).
    bool Save(const QString& FileName, QString* ErrorText = nullptr) const;

    // The command line of one pass as written (PassNo 0: one pass).
    QString CommandLine(const TEncodingParams& Ep, int PassNo) const;

    // The one line of a file in a job list.
    QString JobLine(const TEncodingParams& Ep, bool bTwoPass) const;

private:
    TScriptKind m_Kind;
    QString m_FFmpeg;  // the ffmpeg path (job list)
    QStringList m_Lines;
    QString m_JobListFile;     // beside a shell script; empty: none
    int m_JobListJobs = 0;
    QStringList m_JobLines;
};
