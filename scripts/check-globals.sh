#!/usr/bin/env bash
# Fails when the product's sources hold a mutable variable at namespace scope that is not
# named below: the program's data lives in objects the application owns and hands on (see
# the README's "Who owns what"). Each name that stays says why.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# One reason for each; the README's "What stays static" lists the same entries.
allowed=(
  # The termination signals' handler writes it; a signal handler has no context to reach
  # an object through. The main loop reads it.
  os/termination_signals.cpp:received
  # The resize signal's handler writes it, for the main loop to read.
  os/resize_signal.cpp:resized
  # The crash handler reads it to give the open devices back their settings.
  os/crash_release.cpp:devices
  # The crash handler reads it to give the terminal back its settings.
  os/crash_release.cpp:terminal
  # The crash handler reads it to remove the control socket's file.
  os/crash_release.cpp:socketPath
  # The one application-context pointer: an exchange deep in the protocol, and the reply
  # wait inside recvByte, tell the operator through it.
  serial/exchange_reporter.cpp:current
  # Windows are built deep in the library's callbacks, which carry no context to the link:
  # the console sets a sink to its link's trace here once at start, for "out of memory" lines.
  ui/out_of_memory.cpp:outOfMemorySink
  # The Linux console's font, read once at start; widgets ask it as the library draws them.
  ui/terminal_glyph.cpp:linuxConsoleFont
  # The port dialog's record, for the whole run like the records the application holds.
  app/port_selection.cpp:PortSelection
  # The console's exchange reporter, which serial/exchange_reporter.cpp points at while the
  # console runs.
  app/console_app.cpp:reporter
  # The parsed help file, kept from one F1 to the next while the file stays the same; the
  # help window that reads it lasts only while it is open.
  help/open_help.cpp:helpFileCache
  # The palette chosen at start: the library makes the theme object itself, with no way to
  # hand it the choice.
  ui/themes.cpp:installed
  # --high-contrast, read from the command line before the application exists.
  ui/themes.cpp:highContrastPreferred
  # The library's key wait, replaced by the program's, is called with no context: the pass
  # after a held key's time-out hands the key on before it waits.
  app/input/key_wait.cpp:heldKeyTimedOut
  # The library's terminal questions, replaced by the program's, are asked with no context:
  # a terminal that let one go unanswered is asked no more.
  app/input/terminal_answers.cpp:terminalSilent
  # Function-local: the mouse buttons the terminal reported down, for the library's mouse
  # callback, which carries no context.
  app/input/mouse_filter.cpp:filter
  # Function-local: the screen library's argument list must be of writable strings.
  app/main.cpp:noQueries
  # Function-local: the source of the temporary files' unique names, seeded once.
  data/atomic_file.cpp:generator
)

# A definition at column 0 that ends in ';' and is no declaration of a function, type or
# constant, and a function's static that is no constant; template arguments are taken out
# first, so std::function<void()> reads plainly.
found=$(git ls-files 'app/*.cpp' 'data/*.cpp' 'editors/*.cpp' 'help/*.cpp' 'manual/*.cpp' 'os/*.cpp' \
    'serial/*.cpp' 'ui/*.cpp' | xargs awk '
  /^[[:space:]]+static[[:space:]]/ && !/^[[:space:]]+static[[:space:]]+(const|constexpr)[[:space:]]/ {
    line = $0
    sub(/^[[:space:]]+static[[:space:]]+/, "", line)
    sub(/[[:space:]]*\/\/.*$/, "", line)
    while (line ~ /<[^<>]*>/) gsub(/<[^<>]*>/, "", line)
    sub(/[[:space:]]*[={].*$/, "", line)
    sub(/;[[:space:]]*$/, "", line)
    sub(/(\[[^]]*\])+$/, "", line)
    if (line ~ /\(/) next
    n = split(line, words, /[[:space:]*&]+/)
    if (n >= 2) print FILENAME ":" words[n]
    next
  }
  /^(constexpr|const |static const|static_assert|using|namespace|typedef|template|struct|class|enum|extern "C"|return|#|\/\/|\}|[[:space:]])/ { next }
  /;[[:space:]]*(\/\/.*)?$/ {
    line = $0
    sub(/[[:space:]]*\/\/.*$/, "", line)
    while (line ~ /<[^<>]*>/) gsub(/<[^<>]*>/, "", line)
    sub(/[[:space:]]*(=.*|\{.*)?;$/, "", line)
    sub(/(\[[^]]*\])+$/, "", line)
    if (line ~ /\(/) next
    n = split(line, words, /[[:space:]*&]+/)
    if (n >= 2) print FILENAME ":" words[n]
  }')

status=0
for entry in $found; do
  if [[ " ${allowed[*]} " != *" $entry "* ]]; then
    echo "${entry%%:*}: ${entry#*:} is a mutable global or function static; give it an owner" >&2
    status=1
  fi
done
# The README's list: the same entries, no more and no fewer.
readme=$(sed -n '/^What stays static/,/^## /p' README.md | grep -oE '`[a-z_/]+\.cpp:[A-Za-z_]+`' | tr -d '`' | sort)
listed=$(printf '%s\n' "${allowed[@]}" | sort)
if [ "$readme" != "$listed" ]; then
  echo "README.md's \"What stays static\" and this list differ:" >&2
  diff <(printf '%s\n' "$listed") <(printf '%s\n' "$readme") | grep '^[<>]' >&2 || true
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "Globals: none outside the $(wc -w <<<"${allowed[*]}") named ones."
fi
exit "$status"
