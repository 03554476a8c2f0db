# Writes the page's service worker, naming its release by the page's files: a new release of
# any of them is a new worker, with a cache of its own.
# Variables: FOLDER (the page's), FILES (those the worker keeps, in that folder), TEMPLATE.
set(digests "")
foreach(file ${FILES})
    file(SHA256 ${FOLDER}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
endforeach()
string(SHA256 RELEASE "${digests}")
string(SUBSTRING ${RELEASE} 0 16 RELEASE)
list(TRANSFORM FILES REPLACE "(.+)" "'\\1'")
list(JOIN FILES ", " FILES)
set(FILES "'./', ${FILES}")
configure_file(${TEMPLATE} ${FOLDER}/sw.js @ONLY)
