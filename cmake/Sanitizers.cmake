if(CALENDAR_SANITIZE)
    add_compile_options(-fsanitize=${CALENDAR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${CALENDAR_SANITIZE})
endif()
