; Inserted into the installer's install section: the mailto handler and the mail client's capabilities.
; SHCTX follows the install mode (all users: HKLM, this user: HKCU).
WriteRegStr SHCTX "Software\Classes\KestrimMail.mailto" "" "URL:MailTo"
WriteRegStr SHCTX "Software\Classes\KestrimMail.mailto" "URL Protocol" ""
WriteRegStr SHCTX "Software\Classes\KestrimMail.mailto\DefaultIcon" "" "$INSTDIR\bin\kestrim-mail.exe,0"
WriteRegStr SHCTX "Software\Classes\KestrimMail.mailto\shell\open\command" "" '"$INSTDIR\bin\kestrim-mail.exe" "%1"'
WriteRegStr SHCTX "Software\Clients\Mail\Kestrim Mail" "" "Kestrim Mail"
WriteRegStr SHCTX "Software\Clients\Mail\Kestrim Mail\shell\open\command" "" '"$INSTDIR\bin\kestrim-mail.exe"'
WriteRegStr SHCTX "Software\Clients\Mail\Kestrim Mail\Capabilities" "ApplicationName" "Kestrim Mail"
WriteRegStr SHCTX "Software\Clients\Mail\Kestrim Mail\Capabilities" "ApplicationDescription" "Cliente de e-mail para as contas Kestrim"
WriteRegStr SHCTX "Software\Clients\Mail\Kestrim Mail\Capabilities" "ApplicationIcon" "$INSTDIR\bin\kestrim-mail.exe,0"
WriteRegStr SHCTX "Software\Clients\Mail\Kestrim Mail\Capabilities\URLAssociations" "mailto" "KestrimMail.mailto"
WriteRegStr SHCTX "Software\RegisteredApplications" "Kestrim Mail" "Software\Clients\Mail\Kestrim Mail\Capabilities"
; Tell the shell that associations changed (SHCNE_ASSOCCHANGED).
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
