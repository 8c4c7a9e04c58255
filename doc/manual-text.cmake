# The manual page as plain text, for a reader with no man: rendered as
# man(1) renders it on an 80-column terminal, but with no word broken
# across two lines, neither where groff would hyphenate it (HY=0) nor
# after a hyphen of its own (the .cflags that go before the page), and
# without the overstrikes and escapes that make bold and underline there,
# with CRLF line ends so that Notepad shows its lines.
#
#   cmake -DGROFF=... -DPAGE=bonus_calculator.1 -DOUT=bonus_calculator.txt -P manual-text.cmake
set(ENV{LC_ALL} C)
set(unbroken ${OUT}.cflags)
file(WRITE ${unbroken} ".cflags 0 -\\[hy]\\[em]\n")
execute_process(
  COMMAND ${GROFF} -t -man -Tascii -P-cbou -rLL=80n -rLT=80n -rHY=0 ${unbroken} ${PAGE}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GROFF} failed to render ${PAGE}")
endif()
string(ASCII 8 backspace)
string(ASCII 27 escape)
string(FIND "${text}" "${backspace}" overstrike)
string(FIND "${text}" "${escape}" sequence)
if(NOT overstrike EQUAL -1 OR NOT sequence EQUAL -1)
  message(FATAL_ERROR "${GROFF} left overstrikes or escapes in ${PAGE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
