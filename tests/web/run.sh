#!/usr/bin/env bash
# The web build played in headless Chromium (see play.mjs). Skips (77) when there is no web build
# (scripts/build-web makes one), no Chromium or no Node; playwright-core comes from npm.
# Usage: run.sh SITE_DIR [NATIVE_CRICKET]
# With CRICKET_WEB_TEST_REQUIRED=1 (CI) a missing piece fails the test instead.
set -uo pipefail
site="$1"
native="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
skip() {
  echo "skipped: $1"
  if [ "${CRICKET_WEB_TEST_REQUIRED:-0}" = 1 ]; then exit 1; fi
  exit 77
}
if [ ! -e "$site/cricket.wasm" ]; then skip "no web build in $site (run scripts/build-web)"; fi
for tool in node npm; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  skip "chromium is not installed (apt-get install chromium)"
fi
# The version package.json pins, installed again when node_modules holds another.
want=$(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' "$here/package.json")
have=$(cd "$here" && node -p 'require("./node_modules/playwright-core/package.json").version' 2>/dev/null)
if [ "$have" != "$want" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --silent) || { echo "npm could not install playwright-core"; exit 1; }
fi
out="${CRICKET_WEB_TEST_OUT:-$(mktemp -d)}"
node "$here/play.mjs" "$site" "$out" $native
code=$?
echo "screenshots and the console in $out"
exit $code
