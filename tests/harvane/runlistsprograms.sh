#!/usr/bin/env bash
# Every program of the built tree is named by "./run --help", which is how a user finds it. The
# installer's program is named as KavrelSetup, which carries it with the suite's packages.
# Arguments: the repository's top folder and the built tree.
set -euo pipefail
listed=$("$1/run" --help)
missing=0
for program in "$2"/*; do
    name=$(basename "$program")
    [ -f "$program" ] && [ -x "$program" ] && [[ $name != *.so ]] || continue
    [ "$name" != installer ] || name=KavrelSetup
    if ! grep -qE "(^  | )$name( |,|$)" <<<"$listed"; then
        echo "./run --help does not name $name"
        missing=1
    fi
done
exit $missing
