#!/usr/bin/env bash
# The layer check on a small tree: allowed includes pass, and each kind of forbidden one is named and fails.
set -u
check=${1:?path to scripts/check-layers}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
put() { mkdir -p "$tree/$(dirname "$1")"; printf '#include "%s"\n' "$2" >"$tree/$1"; }

put platform/cloud/ok.cpp platform/net/url.h
put platform/aiml/ok.cpp platform/base/result.h
put game/store/ok.cpp game/core/event_id.h
put game/core/ok.cpp platform/engine/log.h
put tests/platform/net/ok.cpp platform/net/url.h
if ! out=$("$check" "$tree"); then echo "allowed includes were refused: $out"; exit 1; fi

put platform/engine/bad.cpp platform/net/url.h
put platform/base/bad.cpp platform/engine/log.h
put game/core/bad.cpp game/store/data_service.h
put platform/aiml/bad.cpp game/core/event_id.h
put tests/platform/orm/bad.cpp game/store/card.h
put game/newfolder/a.cpp game/core/event_id.h
if out=$("$check" "$tree"); then echo "forbidden includes passed"; exit 1; fi
status=0
for want in "platform/engine may not include platform/net" "platform/base may not include platform/engine" "game/core may not include game/store" \
    "platform/aiml may not include game/core" "tests/platform/orm may not include game/store" \
    "game/newfolder is not in the layer table"; do
  if [[ $out != *"$want"* ]]; then echo "missing: $want"; status=1; fi
done
[ $status = 0 ] || echo "$out"
exit $status
