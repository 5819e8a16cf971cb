#pragma once
// Classifying a visual style by its name. Both tests look only at the first
// word of the name: upper-cased and trimmed, the first ",", then the first
// ".", then the first ":" replaced by a blank (one occurrence of each),
// trimmed again and cut at the first blank ("Charcoal Dark Slate" ->
// "CHARCOAL", "Luna, Mod" -> "LUNA", "" -> "").
#include <QString>

QString StyleFirstWord(const QString& styleName);

// The platform's own look: the first word is empty or "WINDOWS".
bool IsPlatformLookStyle(const QString& styleName);

// A dark style: the first word is one of AURIC, CARBON, CHARCOAL, TABLETDARK,
// COBALT, GLOSSY, GLOW, ONYX, JET.
bool IsDarkStyle(const QString& styleName);
