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
        <source>Take the findings from SOURCE: this-machine (this computer&apos;s own files), simulated (the simulated Mac MACSIM_ROOT names) or mac (the Mac OS X tools).</source>
        <comment>kSourceOption</comment>
        <translation>Die Befunde aus QUELLE nehmen: this-machine (die eigenen Dateien dieses Computers), simulated (der simulierte Mac, den MACSIM_ROOT nennt) oder mac (die Werkzeuge von Mac OS X).</translation>
    </message>
    <message>
        <source>SOURCE</source>
        <comment>kSourceValue</comment>
        <translation>QUELLE</translation>
    </message>
    <message>
        <source>The same as --source this-machine.</source>
        <comment>kThisMachineOption</comment>
        <translation>Dasselbe wie --source this-machine.</translation>
    </message>
    <message>
        <source>%1: unknown source &quot;%2&quot;; it is one of this-machine, simulated, mac</source>
        <comment>kUnknownSource</comment>
        <translation>%1: unbekannte Quelle „%2“; möglich sind this-machine, simulated, mac</translation>
    </message>
    <message>
        <source>%1: --source simulated needs MACSIM_ROOT, the simulated Mac&apos;s state folder</source>
        <comment>kSimulatedNeedsRoot</comment>
        <translation>%1: --source simulated braucht MACSIM_ROOT, den Zustandsordner des simulierten Macs</translation>
    </message>
    <message>
        <source>%1: --this-machine and --source %2 name two sources</source>
        <comment>kTwoSources</comment>
        <translation>%1: --this-machine und --source %2 nennen zwei Quellen</translation>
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
<context>
    <name>UnopenedLink</name>
    <message>
        <source>No browser or mail program took this address. Copy it and open it yourself:</source>
        <comment>kLinkNotOpened</comment>
        <translation>Kein Browser und kein Mail-Programm hat diese Adresse übernommen. Kopieren Sie sie und öffnen Sie sie selbst:</translation>
    </message>
</context>
</TS>
