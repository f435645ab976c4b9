<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Window_NoLeoWarning</name>
    <message>
        <source>Unsupported OS</source>
        <comment>kST_UnsupportedOS</comment>
        <translation>Nicht unterstütztes System</translation>
    </message>
    <message>
        <source>For changes to have any effect&#13;you need to run&#13;MacOS X 10.6 or above.&#13;&#13;Therefore you can&apos;t make any changes.</source>
        <comment>kST_UnsupportedOSlong</comment>
        <translation>Damit Änderungen wirksam werden,&#13;benötigen Sie&#13;Mac OS X 10.6 oder neuer.&#13;&#13;Deshalb können Sie nichts ändern.</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>kPB_Ok</comment>
        <translation>OK</translation>
    </message>
</context>
</TS>
