<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Window_RestartRequiredWarning</name>
    <message>
        <source>Restart required</source>
        <comment>kST_RestartRequired</comment>
        <translation>Neustart erforderlich</translation>
    </message>
    <message>
        <source>Obviously a restart is required&#13;for your Mac to start up &#13;in another mode.</source>
        <comment>kST_RestartRequiredLong</comment>
        <translation>Ein Neustart ist erforderlich,&#13;damit Ihr Mac im anderen &#13;Modus startet.</translation>
    </message>
</context>
</TS>
