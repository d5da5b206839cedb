#!/usr/bin/env bash
# Checks that the shared library exports what Java and SDL's Android backend look up by name:
# JNI_OnLoad, SDL_main and a Java_org_tarvik_cpp_<Class>_<method> for every native method the Java
# side declares. Usage: check-exports.sh LIBRARY JAVA_SOURCE_DIR
set -euo pipefail
library=$1
sources=$2
exported=$(nm -D --defined-only "$library" | awk '{print $NF}')
wanted=(JNI_OnLoad SDL_main)
for file in "$sources"/*.java; do
  class=$(basename "$file" .java)
  while read -r method; do
    wanted+=("Java_org_tarvik_cpp_${class}_${method}")
  done < <(grep -oE 'native +[A-Za-z0-9_]+ +[A-Za-z0-9_]+ *\(' "$file" | sed -E 's/.* ([A-Za-z0-9_]+) *\($/\1/')
done
[ ${#wanted[@]} -gt 2 ] || { echo "no native methods found under $sources" >&2; exit 1; }
missing=0
for name in "${wanted[@]}"; do
  if grep -qx "$name" <<<"$exported"; then
    echo "exported: $name"
  else
    echo "NOT exported: $name" >&2
    missing=1
  fi
done
exit $missing
