# The window icon as files, made from resources/icon_16.xpm and icon_32.xpm.
find_program(QUORVANE_CONVERT convert REQUIRED)
set(QUORVANE_ICON_PICTURES ${PROJECT_SOURCE_DIR}/resources/icon_16.xpm
                           ${PROJECT_SOURCE_DIR}/resources/icon_32.xpm)

# quorvane_icon_file(OUTPUT): both pictures in one .ico, images 1 and 2. Each
# image is quantised on its own: together, ImageMagick would write the resized
# one at 32 bits per pixel. Both pictures have at most 16 colours, so this
# keeps every pixel and gives 4 bits per pixel.
function(quorvane_icon_file output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${QUORVANE_CONVERT} ( ${PROJECT_SOURCE_DIR}/resources/icon_16.xpm -colors 16 )
            ( ${PROJECT_SOURCE_DIR}/resources/icon_32.xpm -colors 16 ) ${output}
    DEPENDS ${QUORVANE_ICON_PICTURES}
    VERBATIM)
endfunction()
