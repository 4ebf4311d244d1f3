# cmake -DFONT=file.ttf -DCSS=out.css -P embed_font.cmake: an @font-face rule
# for "Quorvane Dialog" with the font inside it.
find_program(BASE64 base64 REQUIRED)
execute_process(COMMAND ${BASE64} -w0 ${FONT} OUTPUT_VARIABLE data RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read ${FONT}")
endif()
file(WRITE ${CSS} "/* DejaVu Sans Condensed, its printable Latin characters. DejaVu fonts are
   free software: Bitstream Vera and DejaVu changes in the public domain; the
   font's own name table holds its licence. */
@font-face {
    font-family: \"Quorvane Dialog\";
    src: url(data:font/ttf;base64,${data}) format(\"truetype\");
}
")
