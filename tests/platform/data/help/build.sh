#!/bin/sh
# Rebuilds fixture.chm from src/ (needs chmcmd from Debian's fp-utils). The
# sources are Windows-1251 text, as help files for a Russian system are.
set -eu
cd "$(dirname "$0")/src"
chmcmd --no-html-scan fixture.hhp
mv fixture.chm ..
