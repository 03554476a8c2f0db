# Writes the page's service worker, naming its release by the contents of the page's files: a
# new release of any of them is a new worker, with a cache of its own. The worker holds each
# file's digest, to keep only this release's copies, and the document itself, which the browser
# has fetched already when the worker is installed.
# Variables: FOLDER (the page's), FILES (those the worker keeps besides index.html, in that
# folder), TEMPLATE.
file(SHA256 ${FOLDER}/index.html digest)
set(digests "${digest} index.html\n")
set(entries "")
foreach(file ${FILES})
    file(SHA256 ${FOLDER}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
    list(APPEND entries "'${file}': '${digest}'")
endforeach()
string(SHA256 RELEASE "${digests}")
string(SUBSTRING ${RELEASE} 0 16 RELEASE)
list(JOIN entries ",\n  " FILES)
set(FILES "\n  ${FILES},\n")
# The document goes in as a template literal's text.
file(READ ${FOLDER}/index.html PAGE)
string(REPLACE "\\" "\\\\" PAGE "${PAGE}")
string(REPLACE "`" "\\`" PAGE "${PAGE}")
string(REPLACE "\${" "\\\${" PAGE "${PAGE}")
configure_file(${TEMPLATE} ${FOLDER}/sw.js @ONLY)
