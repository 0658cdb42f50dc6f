#!/usr/bin/env bash
# Fails when a source under src/ shows text around the one place that decides how a label
# reads its text (platform/Label: the text as it is, markup only when a view asks for it by
# name with setMarkup). A QLabel left to itself takes any text that looks like markup for
# markup: a server's answer or a name could load pictures, from any file, and make links.
# - a QLabel made, or derived from, anywhere else (a pointer to one is fine): make a Label;
# - a text format set by hand;
# - a QTextEdit or QTextBrowser, which read a text set on them as markup the same way.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/report-matches.sh

sources=$(find src -name '*.h' -o -name '*.cpp' | grep -v '^src/platform/Label\.' | sort)

report "$(grep -nE 'new[[:space:]]+QLabel\b|\bQLabel[[:space:]]*\(|public[[:space:]]+QLabel\b|\bQLabel[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[;({]' $sources || true)" \
    "make a Label (platform/Label.h), which shows its text as it is"
report "$(grep -nE 'setTextFormat[[:space:]]*\(' $sources || true)" \
    "a Label shows text with setText and markup the view built with setMarkup"
report "$(grep -nE 'new[[:space:]]+(QTextEdit|QTextBrowser)\b|\b(QTextEdit|QTextBrowser)[[:space:]]*[({]|public[[:space:]]+(QTextEdit|QTextBrowser)\b' $sources || true)" \
    "take a QPlainTextEdit (platform/TextView.h), which never reads its text as markup"
exit "${failed}"
