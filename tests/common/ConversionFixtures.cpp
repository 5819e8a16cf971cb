/*
 * Implements the run-test helpers. A reporter appends every job callback to public lists and
 * counters and can pass FileStarted and Progress to hooks. A rig builds a conversion job over its
 * own file list, encoder controls, parameters and error log, using the real ffmpeg and ffprobe in
 * a temporary folder. Tests add rows, adjust the controls, call Run, and then read the reporter
 * and row statuses. The ffprobe helpers run ffprobe on an output file and parse one bare value.
 */
#include "ConversionFixtures.h"

#include "EncodingFixtures.h"
#include "FileListFixtures.h"
#include "MediaFixtures.h"
#include "TestMedia.h"

#include "encoding/OutputName.h"
#include "filelist/FileAnalyzer.h"
#include "filelist/FileListColumns.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace ConversionFixtures {

void TRecordingReporter::RunStarted(int, bool)
{
    ++RunsStarted;
}

// The file is recorded before the hook runs, so the hook already finds it in Files.
void TRecordingReporter::FileStarted(const TRunFileInfo& File)
{
    Files << File;
    if (OnFileStarted)
        OnFileStarted(File);
}

void TRecordingReporter::PassStarted(const TRunFileInfo& File)
{
    Passes << File;
}

void TRecordingReporter::OutputLine(const QString&, bool)
{
    ++Lines;
}

// MaxPercent starts at 0 and only rises, so it holds the highest percent reported so far.
void TRecordingReporter::Progress(const TProgressSnapshot& Snapshot, const TRunFileInfo&)
{
    ++ProgressCalls;
    MaxPercent = qMax(MaxPercent, Snapshot.Percent);
    if (OnProgress)
        OnProgress(Snapshot);
}

// Statuses and StatusKinds are appended together, so the same index in each belongs to one call.
void TRecordingReporter::RowStatus(int Row, const QString& Text, TRunStatusKind Kind)
{
    Statuses << qMakePair(Row, Text);
    StatusKinds << Kind;
}

void TRecordingReporter::ErrorRecord(const QString& Text, int)
{
    Errors << Text;
}

// Only the last summary is kept; Finished counts how many there were.
void TRecordingReporter::RunFinished(const TRunSummary& S)
{
    ++Finished;
    Summary = S;
}

// Parameters are initialised under the temporary folder, then the tool paths point at the test
// tools. HTML saving is switched off. Files are added with full analysis and chapter splitting.
TJobRig::TJobRig()
{
    InitAppParams(Params, m_Tmp.path());
    Params.ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    Params.ffprobe = TestMedia::Tool(QStringLiteral("ffprobe"));
    Params.MediaInfoDll = MediaFixtures::MediaInfoLibrary();
    Controls = EncodingFixtures::DefaultControls();
    Controls.chSaveHtml = false;
    Model.SetAddParams(FileListFixtures::RealToolParams(faFull));
    TFileListAddParams add = Model.AddParams();
    add.SplitChapters = true;
    Model.SetAddParams(add);
    Model.SetAnalyzer(DefaultFileAnalyzer());
    // The job is given Model, Controls, Params and Log. It is declared after them, so it is
    // destroyed before them.
    Job = std::make_unique<TConversionJob>(Model, Controls, Params, Log);
    TOutputFolders folders;
    // All three standard output folders point to the temporary folder, so output stays inside it
    // in any folder mode.
    folders.Desktop = folders.Videos = folders.Documents = m_Tmp.path();
    Job->SetOutputFolders(folders);
}

TJobRig::~TJobRig() = default;

QString TJobRig::CopyIn(const QString& Source, const QString& Name)
{
    const QString dest = Path(Name);
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(dest);
    QFile::copy(Source, dest);
    return dest;
}

void TJobRig::AddRow(const QString& File, bool bChecked)
{
    // The row is filled from file information only, with no analysis, so codec and duration cells
    // stay unset.
    TFileListRow row;
    const QFileInfo fi(File);
    row.Active = bChecked;
    row.FileName = fi.fileName();
    row.Directory = fi.absolutePath();
    row.FullFileName = fi.absoluteFilePath();
    row.Size = fi.size();
    Model.AppendRows({row});
    Model.RenumNg();
}

int TJobRig::AddAnalysed(const QString& File)
{
    return Model.AddToList(File, true);
}

void TJobRig::SetRemux()
{
    EncodingFixtures::Select(Controls.cbVideoCodec, vciCopy);
    EncodingFixtures::Select(Controls.cbAudioCodec, aciCopy);
}

void TJobRig::SetOutDir(const QString& Folder)
{
    EncodingFixtures::Select(Controls.cbOutDirMode, odmCustom);
    Controls.cbOutDir.Text = Folder;
}

void TJobRig::SetExistingRule(int Index)
{
    EncodingFixtures::Select(Controls.cbOutputExists, Index);
}

// Start can finish a run before it returns; the Finished counter catches that without waiting.
// Otherwise a local event loop runs until the job's Finished signal or the timeout, and done tells
// the two apart.
bool TJobRig::Run(int TimeoutMs)
{
    const int before = Reporter.Finished;
    if (!Job->Start(&Reporter))
        return false;
    if (Reporter.Finished > before)
        return true;
    QEventLoop loop;
    bool done = false;
    QObject::connect(Job.get(), &TConversionJob::Finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done;
}

QString TJobRig::Status(int Row) const
{
    return Model.Row(Row).Status;
}

QString LongSource()
{
    // Generated with ffmpeg from lavfi sources: a test pattern and a 440 Hz sine, encoded with
    // libx264 ultrafast and AAC. -shortest ends it with the shorter stream.
    return TestMedia::Generate(QStringLiteral("long60s.mkv"),
                               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=duration=60:size=320x240:rate=25"), QStringLiteral("-f"),
                                QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("sine=frequency=440:duration=60"), QStringLiteral("-c:v"),
                                QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                                QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest")});
}

namespace {

// Waits at most 30 s. On a timeout the result is empty, which each caller turns into its "unknown"
// value.
QString Probe(const QStringList& Args)
{
    QProcess p;
    p.start(TestMedia::Tool(QStringLiteral("ffprobe")), Args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

double ProbeDurationSec(const QString& File)
{
    bool ok = false;
    // csv=p=0 prints the bare number. Empty or non-numeric output gives -1.
    const double d = Probe({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                            QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                            File})
                         .toDouble(&ok);
    return ok ? d : -1;
}

int ProbeStreamCount(const QString& File, const QString& Kind)
{
    const QString out = Probe({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), Kind,
                               QStringLiteral("-show_entries"), QStringLiteral("stream=index"), QStringLiteral("-of"),
                               QStringLiteral("csv=p=0"), File});
    // One line per stream index, for example "0\n1" gives 2. No output gives 0.
    return out.isEmpty() ? 0 : int(out.split(QLatin1Char('\n')).size());
}

double ProbeVideoKbits(const QString& File)
{
    // bit_rate is in bit/s, so "1500000" gives 1500. Output that does not parse, such as "N/A",
    // converts to 0.
    return Probe({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                  QStringLiteral("-show_entries"), QStringLiteral("stream=bit_rate"), QStringLiteral("-of"),
                  QStringLiteral("csv=p=0"), File})
               .toDouble()
           / 1000.0;
}

QString ProbeCodec(const QString& File, const QString& Kind)
{
    // Kind + ":0" selects the first stream of that kind. The result is empty if there is none or
    // on a timeout.
    return Probe({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                  Kind + QStringLiteral(":0"), QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name"),
                  QStringLiteral("-of"), QStringLiteral("csv=p=0"), File});
}

}  // namespace ConversionFixtures
