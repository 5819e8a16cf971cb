#!/usr/bin/env bash
# Rewrites the data files that are generated from tables in the code:
#   lang/English.ini   from the string table (src/lang/*.def)
#   styles/*.qss       from the colour sets (src/style/StyleColorSet.cpp)
# Run it after adding or changing interface texts or colours, then commit the
# files it changed. Needs a configured build/ (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target vexlor_tests_lang vexlor_tests_style
VEXLOR_REGENERATE=1 build/tests/vexlor_tests_lang --gtest_filter='ShippedLanguages.EnglishFile*'
VEXLOR_REGENERATE=1 build/tests/vexlor_tests_style --gtest_filter='ShippedStyles.*'
git status --short lang styles
