<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>GlobalProperties</name>
    <message>
        <source>About Olvander</source>
        <comment>kAbout</comment>
        <translation>Über Olvander</translation>
    </message>
    <message>
        <source>Close Window</source>
        <comment>kMenuFileClose</comment>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>kMenuHelp</comment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Online Info</source>
        <comment>kMenuInfoWebsite</comment>
        <translation>Online-Info</translation>
    </message>
    <message>
        <source>Contact Developer</source>
        <comment>kMenuInfoContactDeveloper</comment>
        <translation>Entwickler kontaktieren</translation>
    </message>
    <message>
        <source>Mehr über Quillon erfahren</source>
        <comment>kMenuGotoQuillon</comment>
        <translation>Mehr über Quillon erfahren</translation>
    </message>
    <message>
        <source>Window</source>
        <comment>kMenu_Window</comment>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <comment>kMenu_Minimize</comment>
        <translation>Im Dock ablegen</translation>
    </message>
    <message>
        <source>English</source>
        <comment>kLanguage</comment>
        <translation>German</translation>
    </message>
    <message>
        <source>32- or 64-bit Kernel Olvander</source>
        <comment>kAppName</comment>
        <translation>32- oder 64-Bit-Kernel Olvander</translation>
    </message>
    <message>
        <source>Contact Developer</source>
        <comment>kContactDeveloperHelpText</comment>
        <translation>Entwickler kontaktieren</translation>
    </message>
    <message>
        <source>Copyright © 2010 Tobrin&#13;All rights reserved.</source>
        <comment>kST_Copyright</comment>
        <translation>Copyright © 2010 Tobrin&#13;Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <comment>FileMenu</comment>
        <translation>&amp;Ablage</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <comment>FileQuit</comment>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>An exception of class %1 was not handled. The application must shut down.</source>
        <comment>kUncaughtException</comment>
        <translation>Eine Ausnahme der Klasse %1 wurde nicht behandelt. Das Programm muss beendet werden.</translation>
    </message>
</context>
<context>
    <name>Module_Errors</name>
    <message>
        <source>HandleException Error</source>
        <comment>kHandleExceptionError</comment>
        <translation>HandleException-Fehler</translation>
    </message>
</context>
<context>
    <name>win_ReportError</name>
    <message>
        <source>Report error</source>
        <comment>kWin_Title</comment>
        <translation>Fehler melden</translation>
    </message>
    <message>
        <source>Sorry, but an error occured. It should not happen but unfortunately it has. Please report what you were doing before the program fell over.</source>
        <comment>kST_Sorry</comment>
        <translation>Leider ist ein Fehler aufgetreten. Das sollte nicht passieren, ist es aber. Bitte beschreiben Sie, was Sie getan haben, bevor das Programm stolperte.</translation>
    </message>
    <message>
        <source>email</source>
        <comment>kPB_email</comment>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show these options and end.</source>
        <comment>kHelpOption</comment>
        <translation>Diese Optionen zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <comment>kVersionOption</comment>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Speak the language CODE (for example de or en_GB) instead of the system&apos;s.</source>
        <comment>kLangOption</comment>
        <translation>Die Sprache CODE (zum Beispiel de oder en_GB) statt der des Systems verwenden.</translation>
    </message>
    <message>
        <source>CODE</source>
        <comment>kLangValue</comment>
        <translation>CODE</translation>
    </message>
    <message>
        <source>Shows whether this Mac can run the 64-bit kernel, and chooses the kernel it starts.</source>
        <comment>kDescription</comment>
        <translation>Zeigt, ob dieser Mac den 64-Bit-Kernel ausführen kann, und wählt den Kernel, mit dem er startet.</translation>
    </message>
    <message>
        <source>%1: unknown language &quot;%2&quot;</source>
        <comment>kUnknownLanguage</comment>
        <translation>%1: unbekannte Sprache „%2“</translation>
    </message>
    <message>
        <source>%1: unexpected argument &quot;%2&quot;</source>
        <comment>kUnexpectedArgument</comment>
        <translation>%1: unerwartetes Argument „%2“</translation>
    </message>
    <message>
        <source>Try &quot;%1 --help&quot;.</source>
        <comment>kSeeHelp</comment>
        <translation>Siehe „%1 --help“.</translation>
    </message>
</context>
</TS>
