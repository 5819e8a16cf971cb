#pragma once
// The names one run (or one exported script) has handed out and the inputs
// it reads, so that no output of a run lands on the input of a checked row or
// on the output of an earlier row: GetOutputFileName treats a claimed output
// as existing, and under the overwrite rule gives a numbered name instead of
// replacing a claimed name or an input (as it does for the row's own input).
#include <QSet>
#include <QString>

class TOutputNameClaims {
public:
    // An input file of a checked row (read by the run).
    void AddInput(const QString& path);
    // An output name given to a row.
    void AddOutput(const QString& path);
    void Clear();

    bool IsInput(const QString& path) const;
    bool IsOutput(const QString& path) const;

private:
    QSet<QString> m_Inputs;
    QSet<QString> m_Outputs;
};

// The key a path is compared by: absolute and cleaned, letter case folded
// only where the file system ignores it (Windows).
QString PathKey(const QString& path);
