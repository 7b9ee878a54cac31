<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Pexa</name>
    <message>
        <source>!!!!!WARNNING!!!!!</source>
        <translation>!!!!!警告!!!!!</translation>
    </message>
    <message>
        <source>A printer error has occurred.</source>
        <translation>打印机发生错误。</translation>
    </message>
    <message>
        <source>Already running.</source>
        <translation>程序已在运行。</translation>
    </message>
    <message>
        <source>Auto Calibration</source>
        <translation>自动校准</translation>
    </message>
    <message>
        <source>Automatic nozzle calibration for the main body...</source>
        <translation>正在自动校准主机喷嘴...</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Do you want to exit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>Drain the filament.</source>
        <translation>请取出耗材。</translation>
    </message>
    <message>
        <source>In this version, the software and firmware are compatible.</source>
        <translation>此版本的软件与固件兼容。</translation>
    </message>
    <message>
        <source>Initializing...</source>
        <translation>正在初始化...</translation>
    </message>
    <message>
        <source>Inject the filament.</source>
        <translation>请装入耗材。</translation>
    </message>
    <message>
        <source>Loading the filament...</source>
        <translation>正在装入耗材...</translation>
    </message>
    <message>
        <source>Manual Calibration</source>
        <translation>手动校准</translation>
    </message>
    <message>
        <source>Manual nozzle calibration for the main body...</source>
        <translation>正在手动校准主机喷嘴...</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Nozzle calibration complete.</source>
        <translation>喷嘴校准完成。</translation>
    </message>
    <message>
        <source>Nozzle calibration started.</source>
        <translation>喷嘴校准已开始。</translation>
    </message>
    <message>
        <source>Output in progress... Progress : </source>
        <translation>正在打印... 进度：</translation>
    </message>
    <message>
        <source>Preheating is complete.</source>
        <translation>预热完成。</translation>
    </message>
    <message>
        <source>Preheating...</source>
        <translation>正在预热...</translation>
    </message>
    <message>
        <source>Preheating...
PC Sleep mode is not active while printer is running.</source>
        <translation>正在预热...
打印机运行期间电脑不会进入睡眠模式。</translation>
    </message>
    <message>
        <source>Printing canceled.</source>
        <translation>打印已取消。</translation>
    </message>
    <message>
        <source>Printing complete.</source>
        <translation>打印完成。</translation>
    </message>
    <message>
        <source>Printing from the PC.</source>
        <translation>正在从电脑打印。</translation>
    </message>
    <message>
        <source>Printing from the SD Card.</source>
        <translation>正在从SD卡打印。</translation>
    </message>
    <message>
        <source>Ready to print.</source>
        <translation>准备打印。</translation>
    </message>
    <message>
        <source>Removing the filament...</source>
        <translation>正在退出耗材...</translation>
    </message>
    <message>
        <source>The Filament has been loaded.</source>
        <translation>耗材已装入。</translation>
    </message>
    <message>
        <source>The Filament has been unloaded.</source>
        <translation>耗材已退出。</translation>
    </message>
    <message>
        <source>The Printer is not connected.</source>
        <translation>打印机未连接。</translation>
    </message>
    <message>
        <source>The filament do not match.</source>
        <translation>耗材不匹配。</translation>
    </message>
    <message>
        <source>The filament match.</source>
        <translation>耗材匹配。</translation>
    </message>
    <message>
        <source>The file could not be found:</source>
        <translation>找不到文件：</translation>
    </message>
    <message>
        <source>The firmware versions do not match.</source>
        <translation>固件版本不匹配。</translation>
    </message>
    <message>
        <source>The front door is open.</source>
        <translation>前门已打开。</translation>
    </message>
    <message>
        <source>The printer is Sleeping...</source>
        <translation>打印机正在休眠...</translation>
    </message>
    <message>
        <source>The printer is connected.</source>
        <translation>打印机已连接。</translation>
    </message>
    <message>
        <source>The printing bed is moving...</source>
        <translation>打印平台正在移动...</translation>
    </message>
    <message>
        <source>Unloading the filament...</source>
        <translation>正在退出耗材...</translation>
    </message>
    <message>
        <source>Use the FW %s version.</source>
        <translation>请使用 FW %s 版本。</translation>
    </message>
    <message>
        <source>Use the SW %s version.</source>
        <translation>请使用 SW %s 版本。</translation>
    </message>
    <message>
        <source>Wake from the sleep mode.</source>
        <translation>已从休眠模式唤醒。</translation>
    </message>
    <message>
        <source>The printer is now performing a print job.
If you exit the program, the print job will be canceled.
Are you sure you want to exit?</source>
        <translation>打印机正在执行打印任务。
退出程序将取消打印任务。
确定要退出吗？</translation>
    </message>
    <message>
        <source>Update to the latest firmware.
Some features may not work properly with older firmware versions.
(Please use the Firmware version %s)
Do you want to go to the homepage(%s)?</source>
        <translation>请更新到最新固件。
旧版本固件可能导致部分功能无法正常工作。
（请使用固件 %s 版本）
是否前往主页（%s）？</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Pexa</source>
        <translation>Pexa</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
</context>
<context>
    <name>LogindPower</name>
    <message>
        <source>The printer is heating or printing.</source>
        <translation>打印机正在加热或打印。</translation>
    </message>
</context>
</TS>
