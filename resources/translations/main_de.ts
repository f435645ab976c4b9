<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Window_Main</name>
    <message>
        <source>Select Startup Mode</source>
        <comment>kWindow_Main_Title</comment>
        <translation>Startmodus wählen</translation>
    </message>
    <message>
        <source>Select Kernel Startup Mode</source>
        <comment>kGB_Olvander</comment>
        <translation>Kernel-Startmodus wählen</translation>
    </message>
    <message>
        <source>Lets you select whether the Kernel should start up in 32-bit (more compatible) or 64-bit (more powerful) Mode</source>
        <comment>kGB_Olvander_HT</comment>
        <translation>Hier wählen Sie, ob der Kernel im 32-Bit-Modus (kompatibler) oder im 64-Bit-Modus (leistungsfähiger) starten soll</translation>
    </message>
    <message>
        <source>start in 32bit mode</source>
        <comment>kRB_Choose32bit</comment>
        <translation>im 32-Bit-Modus starten</translation>
    </message>
    <message>
        <source>start in 64bit mode</source>
        <comment>kRB_Choose64bit</comment>
        <translation>im 64-Bit-Modus starten</translation>
    </message>
    <message>
        <source>Your Current Configuration</source>
        <comment>kGB_MachineConfiguration</comment>
        <translation>Ihre aktuelle Konfiguration</translation>
    </message>
    <message>
        <source>Shows whether your Mac has a 32-bit or a 64-bit processor. </source>
        <comment>kCan_Processor_HT</comment>
        <translation>Zeigt, ob Ihr Mac einen 32-Bit- oder einen 64-Bit-Prozessor hat. </translation>
    </message>
    <message>
        <source>Shows whether your Mac has a 32-bit or a 64-bit EFI. </source>
        <comment>kCan_EFI_HT</comment>
        <translation>Zeigt, ob Ihr Mac ein 32-Bit- oder ein 64-Bit-EFI hat. </translation>
    </message>
    <message>
        <source>Shows whether your Mac&apos;s kernel was set to boot in 32-bit or 64-bit mode at startup. </source>
        <comment>kCan_KernelBootMode_HT</comment>
        <translation>Zeigt, ob der Kernel Ihres Macs beim Start im 32-Bit- oder im 64-Bit-Modus starten soll. </translation>
    </message>
    <message>
        <source>Shows whether your Mac&apos;s kernel is running in 32-bit or 64-bit mode. </source>
        <comment>kCan_Kernel_HT</comment>
        <translation>Zeigt, ob der Kernel Ihres Macs im 32-Bit- oder im 64-Bit-Modus läuft. </translation>
    </message>
    <message>
        <source>Shows whether this computer has a 32-bit or a 64-bit processor. </source>
        <comment>kCan_Processor_ThisComputer_HT</comment>
        <translation>Zeigt, ob dieser Computer einen 32-Bit- oder einen 64-Bit-Prozessor hat. </translation>
    </message>
    <message>
        <source>Shows whether this computer has a 32-bit or a 64-bit EFI. </source>
        <comment>kCan_EFI_ThisComputer_HT</comment>
        <translation>Zeigt, ob dieser Computer ein 32-Bit- oder ein 64-Bit-EFI hat. </translation>
    </message>
    <message>
        <source>Shows whether Mac OS X on this computer is set to start its kernel in 32-bit or 64-bit mode. </source>
        <comment>kCan_KernelBootMode_ThisComputer_HT</comment>
        <translation>Zeigt, ob Mac OS X auf diesem Computer seinen Kernel im 32-Bit- oder im 64-Bit-Modus starten soll. </translation>
    </message>
    <message>
        <source>Shows whether this computer&apos;s kernel is running in 32-bit or 64-bit mode. </source>
        <comment>kCan_Kernel_ThisComputer_HT</comment>
        <translation>Zeigt, ob der Kernel dieses Computers im 32-Bit- oder im 64-Bit-Modus läuft. </translation>
    </message>
    <message>
        <source>Support &amp;&amp; Donations</source>
        <comment>kGB_Donations</comment>
        <translation>Unterstützung &amp;&amp; Spenden</translation>
    </message>
    <message>
        <source>100% of all proceeds&#13;will support a home &#13;for street kids in India</source>
        <comment>kST_Info</comment>
        <translation>100% der Erlöse&#13;helfen Straßenkindern &#13;in Indien</translation>
    </message>
    <message>
        <source>More Info</source>
        <comment>kPB_MoreInfo</comment>
        <translation>Mehr Info</translation>
    </message>
    <message>
        <source>Opens the website for the relief project &quot;Varoz&apos;e Ruvoza Redu&quot; in your standard browser.</source>
        <comment>kPB_MoreInfo_HT</comment>
        <translation>Öffnet die Website des Hilfsprojekts &quot;Varoz&apos;e Ruvoza Redu&quot; in Ihrem Standardbrowser.</translation>
    </message>
    <message>
        <source>Donate</source>
        <comment>kPB_Donate</comment>
        <translation>Spenden</translation>
    </message>
    <message>
        <source>Opens the PayPal site in your standard browser.</source>
        <comment>kPB_Donate_HT</comment>
        <translation>Öffnet die PayPal-Website in Ihrem Standardbrowser.</translation>
    </message>
    <message>
        <source>Supported?</source>
        <comment>kGB_MacSupported</comment>
        <translation>Unterstützt?</translation>
    </message>
    <message>
        <source>The green check mark indicates that running the kernel in 64-bit mode on your Mac is officially supported by Apple.</source>
        <comment>kGB_MacSupportedHT</comment>
        <translation>Das grüne Häkchen zeigt, dass Apple den Kernel im 64-Bit-Modus auf Ihrem Mac offiziell unterstützt.</translation>
    </message>
    <message>
        <source>A green check mark on top of a red cross means that while Apple does not list your model in the officially supported list it is able to run a 64-bit kernel.</source>
        <comment>kGB_MacNotOfficiallySupportedButWorks</comment>
        <translation>Ein grünes Häkchen über einem roten Kreuz bedeutet: Apple führt Ihr Modell nicht in der Liste der offiziell unterstützten Macs, es kann aber einen 64-Bit-Kernel ausführen.</translation>
    </message>
    <message>
        <source>A green check mark with a forbidden sign means that your Mac is technically able to run a 64-bit kernel but that this is not currently supported by Apple so you can&apos;t boot into a 64-bit kernel.</source>
        <comment>kGB_MacCapableButNotSupported</comment>
        <translation>Ein grünes Häkchen mit einem Verbotszeichen bedeutet: Ihr Mac könnte technisch einen 64-Bit-Kernel ausführen, Apple unterstützt das derzeit aber nicht, daher können Sie keinen 64-Bit-Kernel starten.</translation>
    </message>
    <message>
        <source>The red cross indicates that running the kernel in 64-bit mode is not possible on your Mac.</source>
        <comment>kGB_MacNotCapableHT</comment>
        <translation>Das rote Kreuz zeigt, dass der Kernel auf Ihrem Mac nicht im 64-Bit-Modus laufen kann.</translation>
    </message>
    <message>
        <source>Your Mac model is not yet known to this program. Maybe there is a newer version of this program available?</source>
        <comment>kGB_MacNotKnownHT</comment>
        <translation>Ihr Mac-Modell ist diesem Programm noch nicht bekannt. Vielleicht gibt es eine neuere Version dieses Programms?</translation>
    </message>
    <message>
        <source>the boot settings could not be written: </source>
        <comment>kSwitchNotWritten</comment>
        <translation>die Starteinstellungen konnten nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>the script ended with status %1</source>
        <comment>kSwitchScriptStatus</comment>
        <translation>das Skript endete mit dem Status %1</translation>
    </message>
    <message>
        <source>the script did not tell how it ended</source>
        <comment>kSwitchNoEnd</comment>
        <translation>das Skript hat nicht gemeldet, wie es endete</translation>
    </message>
    <message>
        <source>they could not be read back</source>
        <comment>kSwitchNotReadBack</comment>
        <translation>sie konnten nicht zurückgelesen werden</translation>
    </message>
    <message>
        <source>read back, the boot preferences ask for the %1-bit kernel and the firmware variables for the %2-bit kernel</source>
        <comment>kSwitchReadBack</comment>
        <translation>zurückgelesen verlangen die Starteinstellungen den %1-Bit-Kernel und die Firmware-Variablen den %2-Bit-Kernel</translation>
    </message>
    <message>
        <source>Sorry but an error occurred. Error code is </source>
        <comment>k_ErrorOccured</comment>
        <translation>Leider ist ein Fehler aufgetreten. Der Fehlercode ist </translation>
    </message>
    <message>
        <source>Processor</source>
        <comment>kAcc_Processor</comment>
        <translation>Prozessor</translation>
    </message>
    <message>
        <source>EFI firmware</source>
        <comment>kAcc_EFI</comment>
        <translation>EFI-Firmware</translation>
    </message>
    <message>
        <source>Kernel startup mode</source>
        <comment>kAcc_KernelBootMode</comment>
        <translation>Startmodus des Kernels</translation>
    </message>
    <message>
        <source>Running kernel</source>
        <comment>kAcc_KernelMode</comment>
        <translation>Laufender Kernel</translation>
    </message>
    <message>
        <source>Apple&apos;s support</source>
        <comment>kAcc_Checkmark</comment>
        <translation>Unterstützung durch Apple</translation>
    </message>
    <message>
        <source>Not examined yet.</source>
        <comment>kAcc_NotYetKnown</comment>
        <translation>Noch nicht untersucht.</translation>
    </message>
    <message>
        <source>This computer</source>
        <comment>kGB_ThisComputer</comment>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>The kernel&apos;s startup mode can only be switched on a Mac running Mac OS X 10.6 or 10.7. This computer runs %1.</source>
        <comment>kGB_Olvander_NotMacOSX_HT</comment>
        <translation>Der Startmodus des Kernels lässt sich nur auf einem Mac mit Mac OS X 10.6 oder 10.7 umschalten. Auf diesem Computer läuft %1.</translation>
    </message>
    <message>
        <source>The kernel&apos;s startup mode can only be switched on a Mac running Mac OS X 10.6 or 10.7.</source>
        <comment>kGB_Olvander_NotMacOSX_UnnamedHT</comment>
        <translation>Der Startmodus des Kernels lässt sich nur auf einem Mac mit Mac OS X 10.6 oder 10.7 umschalten.</translation>
    </message>
    <message>
        <source>This computer is not a Mac, so Apple&apos;s lists of 64-bit kernel support do not name it.</source>
        <comment>kGB_NotAMacHT</comment>
        <translation>Dieser Computer ist kein Mac, darum führen ihn Apples Listen zur Unterstützung des 64-Bit-Kernels nicht auf.</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>The processor has not been examined yet.</source>
        <comment>kProcessorunknown</comment>
        <translation>Der Prozessor wurde noch nicht untersucht.</translation>
    </message>
    <message>
        <source>The processor runs 32-bit code only.</source>
        <comment>kProcessor32bit</comment>
        <translation>Der Prozessor führt nur 32-Bit-Code aus.</translation>
    </message>
    <message>
        <source>The processor is 64-bit capable.</source>
        <comment>kProcessor64bit</comment>
        <translation>Der Prozessor ist 64-Bit-fähig.</translation>
    </message>
    <message>
        <source>The EFI firmware is 32-bit.</source>
        <comment>kEFI32bit</comment>
        <translation>Die EFI-Firmware ist 32-bittig.</translation>
    </message>
    <message>
        <source>The EFI firmware is 64-bit.</source>
        <comment>kEFI64bit</comment>
        <translation>Die EFI-Firmware ist 64-bittig.</translation>
    </message>
    <message>
        <source>The EFI firmware was not recognised.</source>
        <comment>kEFIunknown</comment>
        <translation>Die EFI-Firmware wurde nicht erkannt.</translation>
    </message>
    <message>
        <source>This computer starts without EFI firmware (BIOS or a virtual machine).</source>
        <comment>kEFInone</comment>
        <translation>Dieser Computer startet ohne EFI-Firmware (BIOS oder eine virtuelle Maschine).</translation>
    </message>
    <message>
        <source>The kernel is set to start in 32-bit mode.</source>
        <comment>kKernelBootMode32bit</comment>
        <translation>Der Kernel startet im 32-Bit-Modus.</translation>
    </message>
    <message>
        <source>The kernel is set to start in 64-bit mode.</source>
        <comment>kKernelBootMode64bit</comment>
        <translation>Der Kernel startet im 64-Bit-Modus.</translation>
    </message>
    <message>
        <source>The kernel is running in 32-bit mode.</source>
        <comment>kkernel32bit</comment>
        <translation>Der Kernel läuft im 32-Bit-Modus.</translation>
    </message>
    <message>
        <source>The kernel is running in 64-bit mode.</source>
        <comment>kkernel64bit</comment>
        <translation>Der Kernel läuft im 64-Bit-Modus.</translation>
    </message>
    <message>
        <source>The running kernel&apos;s mode is not known.</source>
        <comment>kkernelunknown</comment>
        <translation>Der Modus des laufenden Kernels ist nicht bekannt.</translation>
    </message>
    <message>
        <source>Apple supports the 64-bit kernel on this Mac.</source>
        <comment>kCheckMarkSupported</comment>
        <translation>Apple unterstützt den 64-Bit-Kernel auf diesem Mac.</translation>
    </message>
    <message>
        <source>Apple does not list this Mac, but it runs the 64-bit kernel.</source>
        <comment>kCheckMarkNotSupportedButWorks</comment>
        <translation>Apple führt diesen Mac nicht auf, er kann den 64-Bit-Kernel aber ausführen.</translation>
    </message>
    <message>
        <source>This Mac could run the 64-bit kernel, but Apple does not support it.</source>
        <comment>kCapableButNotSupported</comment>
        <translation>Dieser Mac könnte den 64-Bit-Kernel ausführen, Apple unterstützt es aber nicht.</translation>
    </message>
    <message>
        <source>This Mac cannot run the 64-bit kernel.</source>
        <comment>kCheckMarkNotSupported</comment>
        <translation>Dieser Mac kann den 64-Bit-Kernel nicht ausführen.</translation>
    </message>
    <message>
        <source>This Mac model is not known to the program.</source>
        <comment>kUnknowmModel</comment>
        <translation>Dieses Mac-Modell ist dem Programm nicht bekannt.</translation>
    </message>
    <message>
        <source>Olvander</source>
        <comment>kIcon64</comment>
        <translation>Olvander</translation>
    </message>
    <message>
        <source>Olvander</source>
        <comment>kIcon64pressed</comment>
        <translation>Olvander</translation>
    </message>
</context>
</TS>
