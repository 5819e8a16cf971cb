#!/usr/bin/env bash
# Installs what is missing, builds and starts Vexlor; arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" >&2
exec "$here/build/vexlor" "$@"
