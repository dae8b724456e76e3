#!/bin/sh
# ansible-lint over the role and the example playbook; skipped (77) only
# when ansible-lint is not installed.
command -v ansible-lint >/dev/null 2>&1 || { echo "preskoceno: ansible-lint nije instaliran"; exit 77; }
cd "$1" || exit 1
exec ansible-lint --offline --nocolor site.yml roles/tarvel04
