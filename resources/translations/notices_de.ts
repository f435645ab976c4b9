<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Window_About</name>
    <message>
        <source>Click to visit the Olvander website.</source>
        <comment>kVisitTheOLVWebsiteHelpTag</comment>
        <translation>Klicken, um die Olvander-Website zu besuchen.</translation>
    </message>
    <message>
        <source>Click to visit the author&apos;s website.</source>
        <comment>kVisitTheOLXWebsiteHelpTag</comment>
        <translation>Klicken, um die Website des Autors zu besuchen.</translation>
    </message>
</context>
<context>
    <name>Window_ReadWebsite</name>
    <message>
        <source>WARNING</source>
        <comment>kST_Warning</comment>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>Before using this app&#13;it is strongly recommended&#13;that you read the information&#13;provided on the website.&#13;&#13;I mean it.</source>
        <comment>kST_ReadWebsite</comment>
        <translation>Bevor Sie dieses Programm&#13;benutzen, lesen Sie bitte&#13;unbedingt die Informationen&#13;auf der Website.&#13;&#13;Ich meine es ernst.</translation>
    </message>
    <message>
        <source>Website</source>
        <comment>kPB_Website</comment>
        <translation>Website</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>kPB_Close</comment>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <comment>kCB_DontShowAgain</comment>
        <translation>Nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>Window_AskToProvideFeedback</name>
    <message>
        <source>Please send feedback</source>
        <comment>kWindow_Feedback</comment>
        <translation>Bitte um Rückmeldung</translation>
    </message>
    <message>
        <source>Unknown Status</source>
        <comment>kST_UnknownModel</comment>
        <translation>Unbekannter Status</translation>
    </message>
    <message>
        <source>The capabilities of your Mac model &#13;are not yet known to this app &#13;(though there might be a newer version)&#13;&#13;Would you please provide feedback&#13;if you are using the latest version?</source>
        <comment>kST_AskForFeedback</comment>
        <translation>Die Fähigkeiten Ihres Mac-Modells &#13;kennt dieses Programm noch nicht &#13;(vielleicht gibt es eine neuere Version)&#13;&#13;Würden Sie uns bitte Rückmeldung geben,&#13;falls Sie die neueste Version verwenden?</translation>
    </message>
    <message>
        <source>Email Info</source>
        <comment>kPB_email</comment>
        <translation>Info mailen</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>kPB_Close</comment>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
