#pragma once
// The command-line forms of the update check and the tools information:
// "--check-update" and "--tools-info" print what the windows show and end
// the program. Nothing here needs widgets or the network (the request of
// "--check-update" is net/CheckUpdateCommand.h).
#include "config/AppParams.h"
#include "dialogs/UpdateCheck.h"
#include "config/WebAddresses.h"

#include <QStringList>

#include <cstdio>

inline const QString kCheckUpdateSwitch = QStringLiteral("--check-update");
inline const QString kToolsInfoSwitch = QStringLiteral("--tools-info");

// True when the arguments (the program first) hold the switch, in any case.
bool HasReportSwitch(const QStringList& arguments, const QString& sw);

// What the reports need, read as the program reads it at start-up: the
// defaults and the tool search, the settings file beside the program (tool
// paths, language, web addresses), then the tool switches of the command line.
struct TReportSetup {
    TAppParams Params;
    TWebAddresses Web;
};
TReportSetup ReadReportSetup(const QStringList& arguments, const QString& appDir);

// Loads the language file the settings name into the string table (English
// otherwise).
void LoadReportLanguage(const TAppParams& params);

// The text "--check-update" prints: the message of the window, then, when
// the answer held a usable version, the received lines (unless the message
// already shows them). Lines end with "\n".
QString CheckUpdateReportText(const TUpdateCheckResult& result, const TCheckUpdateModuleStrings& texts);

// 0 after a completed check whatever its result, 1 when the server could not
// be reached or its answer held no usable version.
int CheckUpdateExitCode(const TUpdateCheckResult& result);

// Prints text to out with its control characters escaped
// (support/PrintableText.h; line breaks kept): what a server sent cannot
// send the terminal a command.
void PrintReport(FILE* out, const QString& text);

// The tools report as "--tools-info" prints it (lines end with "\n").
QString ToolsInfoReportText(const TAppParams& params);
