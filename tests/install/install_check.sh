#!/usr/bin/env bash
# Installs the built client into a temporary prefix and checks what a desktop and a user would meet:
# valid desktop entry and AppStream metadata, the icons, only the client's files, and a program that
# runs from the prefix alone (it finds its library, nothing points into the build tree).
# Usage: install_check.sh BUILD_DIR VERSION
set -uo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
id=br.com.kestrimmail.KestrimMail

cmake --install "$build" --prefix "$prefix" --component client >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

# Nothing but the client: the local service and the repository's tools stay out.
listed="$(cd "$prefix" && find . -type f | sort)"
expected="$(printf '%s\n' ./bin/kestrim-mail ./lib/kestrim-mail/app.so \
  "./share/applications/$id.desktop" "./share/metainfo/$id.metainfo.xml" \
  "./share/icons/hicolor/scalable/apps/$id.svg" \
  ./share/doc/kestrim-mail/copyright ./share/doc/kestrim-mail/changelog.gz ./share/man/man1/kestrim-mail.1.gz \
  $(for s in 16 32 48 64 128 256; do echo "./share/icons/hicolor/${s}x${s}/apps/$id.png"; done) | sort)"
[ "$listed" = "$expected" ] || fail "installed files differ:$(diff <(echo "$expected") <(echo "$listed") | sed 's/^/\n  /')"

for s in 16 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png" | grep -q "PNG image data, $s x $s" || fail "icon ${s}x${s} is not a ${s}px PNG"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The metadata's newest release is this version.
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo has no release $version"

program="$prefix/bin/kestrim-mail"
# A regression that starts the window instead of refusing must fail here, not hang the test.
run() { timeout 20 "$@"; }
out="$(run "$program" --version)" && [ "$out" = "Kestrim Mail $version" ] || fail "--version printed '$out'"
run "$program" --help | grep -q "^Uso: kestrim-mail" || fail "--help"

# The library comes from the prefix: it refuses this address itself, in Portuguese, with code 2.
err="$(QT_QPA_PLATFORM=offscreen KESTRIM_SINGLE_INSTANCE=0 run "$program" --service ftp://x 2>&1)"
code=$?
[ $code -eq 2 ] && grep -q "endereço do serviço" <<<"$err" || fail "the installed program did not load its library (code $code): $err"
# Without --service or KESTRIM_SERVICE_URL, the address comes from the settings file.
mkdir -p "$prefix/config/Kestrim"
printf '[service]\nurl=ftp://do-arquivo\n' >"$prefix/config/Kestrim/Kestrim Mail.conf"
err="$(unset KESTRIM_SERVICE_URL; XDG_CONFIG_HOME="$prefix/config" QT_QPA_PLATFORM=offscreen KESTRIM_SINGLE_INSTANCE=0 run "$program" 2>&1)"
code=$?
[ $code -eq 2 ] && grep -q "ftp://do-arquivo" <<<"$err" || fail "the settings file's address was not used (code $code): $err"
err="$(QT_QPA_PLATFORM=offscreen KESTRIM_SINGLE_INSTANCE=0 run "$program" --nada 2>&1)"
code=$?
[ $code -eq 2 ] && grep -q "Opção desconhecida: --nada" <<<"$err" || fail "unknown option gave code $code: $err"

build_real="$(cd "$build" && pwd -P)"
for elf in "$program" "$prefix/lib/kestrim-mail/app.so"; do
  if ldd "$elf" | grep -F "$build_real"; then fail "$elf loads from the build tree"; fi
  if readelf -d "$elf" | grep -E 'R(UN)?PATH' | grep -F "$build_real"; then fail "$elf has a path into the build tree"; fi
done
readelf -d "$program" | grep -q 'RUNPATH.*\$ORIGIN/../lib/kestrim-mail' || fail "the program's RUNPATH is not \$ORIGIN/../lib/kestrim-mail"

[ $failures -eq 0 ] && echo "install layout: ok"
exit $((failures > 0))
