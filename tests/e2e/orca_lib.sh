# Orca, the screen reader, on the test's private session: its own home and preferences, speech
# on through a silent speech server (orca_silent_speech.py: no synthesizer, no sound device),
# braille off, mouse review on; what it presents is read from its debug log, each "SPEECH
# OUTPUT" line an utterance. Sourced after a11y_lib.sh, with the session bus and the
# accessibility bus launcher started.
ORCA_LOG=

# Starts Orca and waits until it listens on the accessibility bus. It runs alone on the test's
# private session (its buses, runtime folder and home), whatever other Orca the user runs on the
# machine (orca_alone.py).
orca_start() {
    local prefs="$E2E_WORK_DIR/orca-prefs" i
    mkdir -p "$prefs" "$E2E_WORK_DIR/home" "$E2E_WORK_DIR/runtime"
    chmod 700 "$E2E_WORK_DIR/runtime"
    cat >"$prefs/user-settings.conf" <<'CONF'
{"general": {"enableSpeech": true, "speechServerFactory": "orca_silent_speech",
             "enableBraille": false, "enableMouseReview": true,
             "startingProfile": ["Default", "default"], "activeProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                          "keybindings": {}}},
 "pronunciations": {}, "keybindings": {}}
CONF
    ORCA_LOG="$E2E_WORK_DIR/orca.log"
    HOME="$E2E_WORK_DIR/home" XDG_RUNTIME_DIR="$E2E_WORK_DIR/runtime" GSETTINGS_BACKEND=memory \
        XDG_CONFIG_HOME="$E2E_WORK_DIR/home/config" XDG_DATA_HOME="$E2E_WORK_DIR/home/data" \
        XDG_CACHE_HOME="$E2E_WORK_DIR/home/cache" PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" \
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_alone.py" --user-prefs "$prefs" \
        --debug-file "$ORCA_LOG" >"$E2E_WORK_DIR/orca.out" 2>&1 &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if grep -aq "ORCA: Starting registry" "$ORCA_LOG" 2>/dev/null; then
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "Orca did not start (see $E2E_WORK_DIR/orca.out)"
}

# What Orca has said so far, one utterance a line.
orca_said() {
    grep -a "SPEECH OUTPUT: '" "$ORCA_LOG" | sed "s/^.*SPEECH OUTPUT: '\\(.*\\)' *\\[\\?{.*\$/\\1/" || true
}

ORCA_HEARD=0  # utterances taken by the checks so far
# Waits until Orca says something matching the extended regular expression, after what the
# previous checks took; prints it. The utterances up to it are taken.
orca_expect() {
    local i line
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        line=$(orca_said | tail -n +$((ORCA_HEARD + 1)) | grep -nE -m 1 "$1" || true)
        if [ -n "$line" ]; then
            ORCA_HEARD=$((ORCA_HEARD + ${line%%:*}))
            e2e_log "Orca: ${line#*:}"
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "Orca did not say /$1/; it said: $(orca_said | tail -n +$((ORCA_HEARD + 1)) | tr '\n' '|')"
}

# Presses keys as a person would (through Orca first), then waits for what Orca says.
orca_key_expect() {
    local pattern=$1
    shift
    xdotool key "$@"
    orca_expect "$pattern"
}
