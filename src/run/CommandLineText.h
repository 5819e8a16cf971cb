#pragma once
// The text of the command-line window: the complete ffmpeg command line (or
// the two lines of a two-pass conversion) that the current settings give for
// the selected row of the file list, built from the same encoding parameters
// a conversion run uses for that row.
#include <QString>

struct TAppParams;
struct TEncoderControls;
struct TEncoderList;
struct TEncodingParams;
class TFileListModel;

// Placeholders shown where no file is known.
inline const QString CmdLineInputPlaceholder = QStringLiteral("<input_file>");
inline const QString CmdLineOutputPlaceholder = QStringLiteral("<output_file>");

// The text for a filled ep (ffmpeg path, argument lines, output placeholder):
//   one pass:  "<ffmpeg>" Params_OnePass
//   two passes: "<ffmpeg>" Params_1stPass CR LF CR LF "<ffmpeg>" Params_2ndPass
// then every run of three blanks becomes one (one left-to-right pass), and
// the first "<output_file>" becomes the sample name "output_file" + Ext
// passed through the output file-name rules (later occurrences stay).
QString CommandLineText(const TEncodingParams& ep, const QString& Ext);

// Builds the parameters and returns the text. The input is "<input_file>"
// and the output "<output_file>"; when Row is a valid row of Model its file
// is the input, it is analysed (ffmpeg summary with MediaInfo) and the row's
// chapter range applies, exactly as a run would build it. The preview's
// start percentage never applies here. epOut (optional) receives the
// parameters.
QString BuildCommandLineText(const TEncoderControls& Controls, const TFileListModel& Model, int Row,
                             TAppParams& Params, const TEncoderList& Encoders, TEncodingParams* epOut = nullptr);

// The command-line window's text for Row (any index; one outside Model
// gives the placeholders): BuildCommandLineText with the encoders of the
// ffmpeg that Params name (FindFFmpeg), as the encoder probe lists them.
QString CommandLineText(const TEncoderControls& Controls, const TFileListModel& Model, int Row, TAppParams& Params);
