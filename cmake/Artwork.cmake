# Program artwork: icons and command images are drawn as SVG in the repository and turned into the
# files the resource compiler takes (a multi-size .ico, a .bmp strip) at build time.

find_program(ORVID_RSVG_CONVERT rsvg-convert)
find_program(ORVID_IMAGE_CONVERT convert)
if(NOT ORVID_RSVG_CONVERT OR NOT ORVID_IMAGE_CONVERT)
	message(FATAL_ERROR "rsvg-convert (librsvg2-bin) and convert (imagemagick) make the artwork: run scripts/setup.sh")
endif()

# One PNG of an SVG drawing at size x size pixels. A drawing <name>-<size>.svg beside <name>.svg is
# used at that size instead (small icons need their own, simpler drawing to stay crisp).
function(orvid_svg_png out_var svg size)
	get_filename_component(dir ${svg} DIRECTORY)
	get_filename_component(name ${svg} NAME_WE)
	set(source ${svg})
	if(EXISTS ${dir}/${name}-${size}.svg)
		set(source ${dir}/${name}-${size}.svg)
	endif()
	set(png ${CMAKE_CURRENT_BINARY_DIR}/art/${name}-${size}.png)
	add_custom_command(OUTPUT ${png}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/art
		COMMAND ${ORVID_RSVG_CONVERT} -w ${size} -h ${size} ${source} -o ${png}
		DEPENDS ${source} VERBATIM)
	set(${out_var} ${png} PARENT_SCOPE)
endfunction()

# orvid_icon(<output .ico> <drawing .svg>): an icon with 16, 32 and 48 pixel images.
function(orvid_icon output svg)
	set(pngs)
	foreach(size 16 32 48)
		orvid_svg_png(png ${svg} ${size})
		list(APPEND pngs ${png})
	endforeach()
	add_custom_command(OUTPUT ${output}
		COMMAND ${ORVID_IMAGE_CONVERT} ${pngs} ${output}
		DEPENDS ${pngs} VERBATIM)
endfunction()

# orvid_strip(<output .bmp> <size> <drawing .svg> ...): the drawings side by side, each size x size,
# on the light grey RGB(192, 192, 192) that the command images treat as transparent, as a 24-bit BMP.
function(orvid_strip output size)
	set(pngs)
	foreach(svg ${ARGN})
		orvid_svg_png(png ${svg} ${size})
		list(APPEND pngs ${png})
	endforeach()
	add_custom_command(OUTPUT ${output}
		COMMAND ${ORVID_IMAGE_CONVERT} ${pngs} -background rgb\(192,192,192\) -alpha remove -alpha off
						+append -type TrueColor BMP3:${output}
		DEPENDS ${pngs} VERBATIM)
endfunction()
