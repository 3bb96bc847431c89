#!/usr/bin/env bash
# Compiles the help file lexaro.chm from the HTML topics beside this script.
# Needs chmcmd (Debian package fp-utils).  The compiled file is committed, so
# building the game never needs it: run this after editing a topic and commit
# the new lexaro.chm together with the change.
set -euo pipefail
cd "$(dirname "$0")"
chmcmd --no-html-scan lexaro.hhp
