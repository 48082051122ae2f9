# Reading one message, browsing its images, and the inbox-tab settings.
kestrim_add_library(kestrim_reading_state
  SOURCES
    reading_values.h reading_values.cpp
    message_cubit.h message_cubit.cpp
    message_inline_images.h message_inline_images.cpp
    attachment_viewer_cubit.h attachment_viewer_cubit.cpp
    tabs_settings_cubit.h tabs_settings_cubit.cpp
    message_links.h message_links.cpp
  LIBS kestrim_mail kestrim_html kestrim_compose_state kestrim_state kestrim_reply Qt6::Core Qt6::Gui QCoro6::Core Qt6::Qml)
