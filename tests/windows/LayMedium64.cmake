# cmake -DFROM=<Linux build's medium> -DPROGRAMS=<64-bit programs> -DTO=<folder>
#       -P LayMedium64.cmake
# The sample medium's files without the launchers, with setup.exe, Tarvel.exe
# and dastel.exe of the 64-bit Windows build in Tarvel\ (what a 64-bit-only
# machine can run). Copies only what changed.
file(COPY ${FROM}/ DESTINATION ${TO} REGEX "/Tarvel/(setup|Tarvel|dastel)\\.exe$" EXCLUDE
     PATTERN "_Start*" EXCLUDE PATTERN "*.dll" EXCLUDE PATTERN "platforms" EXCLUDE PATTERN "styles" EXCLUDE
     PATTERN "autorun.*" EXCLUDE)
file(COPY ${PROGRAMS}/setup.exe ${PROGRAMS}/Tarvel.exe ${PROGRAMS}/dastel.exe DESTINATION ${TO}/Tarvel)
