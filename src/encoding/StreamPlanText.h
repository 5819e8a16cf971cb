#pragma once
// A stream plan as text (texts from the string table): a one-line summary
// for the file list and tooltips, the multi-line form for the command-line
// window and "--plan", and the note for the error log.
//
// Summary, one item per kept or noted stream, joined by " · ":
//   V hevc copy→hvc1 · A1 eac3 eng copy · A2 vorbis ger→aac 160k ·
//   S1 srt eng→mov_text · S2 pgs dropped
// Codecs by ffmpeg's names, except the subtitle formats SubRip, PGS, VobSub
// and DVB, which the summary calls srt, pgs, vobsub and dvb. Streams the
// settings simply do not take (other tracks of a one-track choice,
// subtitles switched off) are not listed; cover art, attachments and data
// streams are not either. Audio and subtitle items are numbered in source
// order among the streams of their kind. Words (copy, dropped, ch, the
// kind letters) come from the string table.
#include <QString>
#include <QStringList>

struct TStreamPlan;
struct TStreamDecision;

QString StreamPlanSummary(const TStreamPlan& Plan);

// One line per source stream, "#0:<n> <Kind> <codec> [language] ["title"]
// [default] [forced] → <what> — <reason>", then a line each for HDR, the cut
// of copied video, the chapters and the streaming layout when they apply.
QStringList StreamPlanLines(const TStreamPlan& Plan);

// What happens to one stream: "copy", "copy→hvc1", "aac 160k 2 ch",
// "mov_text", "dropped", "burned in".
QString StreamDecisionText(const TStreamDecision& Decision);

// The reason of a decision as a sentence of the string table.
QString StreamReasonText(const TStreamDecision& Decision);

// True when a decision deserves a line in the error log: a stream converted
// or left out against what was asked, or copied with a caveat.
bool IsNotedDecision(const TStreamDecision& Decision);

// The note of the error log for file FileNo (the row number shown) at Input:
// the heading, then "#0:<n> <codec> [language]: <reason>" for every noted
// decision, and the HDR tone-mapping. Empty when nothing is noted.
QString StreamPlanNote(int FileNo, const QString& Input, const TStreamPlan& Plan);
