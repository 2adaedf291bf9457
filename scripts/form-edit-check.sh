#!/usr/bin/env bash
# Checks that one build is enough after a form (.ui) is edited: every object
# that includes a class generated from a form must be compiled again by the
# first build after the edit. That holds when the header the compiler read is
# the very file a build step writes; a header written to another place than the
# build says is regenerated behind the build's back, and only a second build
# compiles what includes it.
#
#   scripts/form-edit-check.sh graph <build folder>
#     Reads a built folder's dependency log (Ninja): every form class an object
#     was compiled with must be the output of a build step, and every form of
#     src/ must have been compiled into some object. Takes a second; ./test.sh
#     runs it.
#   scripts/form-edit-check.sh edit [scratch folder]
#     Does what a developer does, in a copy of the tree: builds the objects that
#     include two forms' classes (a screen's and the core's login panel: the
#     screen, the table of screens, the screen's test, the main window), edits
#     both forms, builds once and checks that all of them were compiled again,
#     the screens with the edited captions, and that a further build compiles
#     nothing. It builds the libraries of the copy, so it takes minutes. The
#     scratch folder (a temporary one when not given) is emptied first and
#     removed when the check passes.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

fail() { echo "form-edit-check: $*" >&2; exit 1; }

check_graph() {
  local build="$1"
  [ -f "$build/build.ninja" ] || fail "$build is not a Ninja build folder"
  local included outputs
  # The form classes the objects were compiled with, as the dependency log
  # names them (relative to the build folder, or absolute).
  included="$(ninja -C "$build" -t deps | grep -oE '[^[:space:]]*/ui_[A-Za-z0-9_]+\.h' |
              sed "s|^$build/||" | sort -u)"
  outputs="$(ninja -C "$build" -t targets all | sed -n 's/: [A-Za-z_]*$//p' |
             sed "s|^$build/||" | sort -u)"
  [ -n "$included" ] || fail "no object of $build was compiled with a form's class: build it first"
  local strays
  strays="$(comm -23 <(echo "$included") <(echo "$outputs"))"
  [ -z "$strays" ] || fail "objects were compiled with form classes that no build step writes:
$strays"
  local form name missing=""
  while IFS= read -r form; do
    name="ui_$(basename "$form" .ui).h"
    grep -q "/$name\$" <<<"$included" || missing+="$form"$'\n'
  done < <(cd "$ROOT" && find src -name '*.ui' | sort)
  [ -z "$missing" ] || fail "no object was compiled with the class of:
$missing"
  echo "form-edit-check: the $(wc -l <<<"$included") form classes the objects include are all written by build steps"
}

check_edit() {
  local work="${1:-$(mktemp -d)}"
  local tree="$work/tree"
  local build="$tree/build"
  local mark="form-edit-check"
  local forms=(src/invoices/data_quitacao.ui src/core/shell/login_panel.ui)
  # Every object that includes one of the two generated classes; the first and
  # the last hold the forms' captions in their code.
  local objects=(
    CMakeFiles/zub_invoices.dir/src/invoices/data_quitacao.cpp.o
    CMakeFiles/zubscreens.dir/src/screens.cpp.o
    tests/CMakeFiles/test_invoices.dir/invoices/quitacao_test.cpp.o
    CMakeFiles/zubcore.dir/src/core/shell/u_sistema.cpp.o
  )
  local with_captions=("${objects[0]}" "${objects[3]}")
  compiled() { grep -o "Building CXX object [^ ]*" "$1" | sed 's/^Building CXX object //' || true; }
  # Whatever stops the check, the user is told where its copy stays.
  trap "echo '(the copy stays in $work)' >&2" EXIT

  rm -rf "$work"
  mkdir -p "$tree"
  cp -r "$ROOT/CMakeLists.txt" "$ROOT/src" "$ROOT/tests" "$tree/"
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" ||
    fail "the copy does not configure (see $work/configure.log)"
  ninja -C "$build" "${objects[@]}" >"$work/build-1.log" ||
    fail "the copy does not build (see $work/build-1.log)"

  # A caption of each form gets a prefix: the edit a developer makes in Designer.
  local form object
  for form in "${forms[@]}"; do
    perl -0pi -e "s{<string>(?=[^<])}{<string>$mark }" "$tree/$form"
    grep -q "<string>$mark " "$tree/$form" || fail "no caption to edit in $form"
  done

  ninja -C "$build" "${objects[@]}" >"$work/build-2.log" ||
    fail "the build after the edit failed (see $work/build-2.log)"
  for object in "${objects[@]}"; do
    compiled "$work/build-2.log" | grep -qxF "$object" ||
      fail "the build after the edit did not compile $object again"
  done
  for object in "${with_captions[@]}"; do
    grep -qaF "$mark" "$build/$object" || fail "$object was compiled without the edited form"
  done

  ninja -C "$build" "${objects[@]}" >"$work/build-3.log" ||
    fail "a further build failed (see $work/build-3.log)"
  local left
  left="$(compiled "$work/build-3.log")"
  [ -z "$left" ] || fail "the first build after the edit left work for a second one: $left"

  trap - EXIT
  rm -rf "$work"
  echo "form-edit-check: one build after a form edit compiled all ${#objects[@]} objects that include it"
}

case "${1:-}" in
  graph) [ $# -eq 2 ] || fail "usage: $0 graph <build folder>"; check_graph "$(cd "$2" && pwd)" ;;
  edit) check_edit "${2:-}" ;;
  *) fail "usage: $0 graph <build folder> | edit [scratch folder]" ;;
esac
