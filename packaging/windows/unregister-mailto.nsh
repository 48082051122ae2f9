; Inserted into the uninstaller: removes what register-mailto.nsh wrote.
DeleteRegKey SHCTX "Software\Classes\KestrimMail.mailto"
DeleteRegKey SHCTX "Software\Clients\Mail\Kestrim Mail"
DeleteRegValue SHCTX "Software\RegisteredApplications" "Kestrim Mail"
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
