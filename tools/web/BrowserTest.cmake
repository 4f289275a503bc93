# The web build played in Debian's headless chromium (tools/web/test/browser-test.mjs). It runs
# when the web page has been built (scripts/web --build-only) and is skipped otherwise.
set(TB_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web/site" CACHE PATH "The web build's page, for the browser test")
find_program(TB_NODE node)
if(TB_NODE)
  add_test(NAME web_browser
           COMMAND ${TB_NODE} ${CMAKE_SOURCE_DIR}/tools/web/test/browser-test.mjs
                   --site ${TB_WEB_SITE} --out ${CMAKE_BINARY_DIR}/web-test)
  set_tests_properties(web_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
