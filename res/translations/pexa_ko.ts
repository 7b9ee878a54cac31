<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>Pexa</name>
    <message>
        <source>!!!!!WARNNING!!!!!</source>
        <translation>!!!!!경고!!!!!</translation>
    </message>
    <message>
        <source>A printer error has occurred.</source>
        <translation>프린터 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>Already running.</source>
        <translation>이미 실행 중입니다.</translation>
    </message>
    <message>
        <source>Auto Calibration</source>
        <translation>자동 보정</translation>
    </message>
    <message>
        <source>Automatic nozzle calibration for the main body...</source>
        <translation>본체 노즐 자동 보정 중...</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>주의</translation>
    </message>
    <message>
        <source>Do you want to exit?</source>
        <translation>종료하시겠습니까?</translation>
    </message>
    <message>
        <source>Drain the filament.</source>
        <translation>필라멘트를 빼 주세요.</translation>
    </message>
    <message>
        <source>In this version, the software and firmware are compatible.</source>
        <translation>이 버전의 소프트웨어와 펌웨어는 호환됩니다.</translation>
    </message>
    <message>
        <source>Initializing...</source>
        <translation>초기화 중...</translation>
    </message>
    <message>
        <source>Inject the filament.</source>
        <translation>필라멘트를 넣어 주세요.</translation>
    </message>
    <message>
        <source>Loading the filament...</source>
        <translation>필라멘트를 넣는 중...</translation>
    </message>
    <message>
        <source>Manual Calibration</source>
        <translation>수동 보정</translation>
    </message>
    <message>
        <source>Manual nozzle calibration for the main body...</source>
        <translation>본체 노즐 수동 보정 중...</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Nozzle calibration complete.</source>
        <translation>노즐 보정이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Nozzle calibration started.</source>
        <translation>노즐 보정을 시작했습니다.</translation>
    </message>
    <message>
        <source>Output in progress... Progress : </source>
        <translation>출력 중... 진행률 : </translation>
    </message>
    <message>
        <source>Preheating is complete.</source>
        <translation>예열이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Preheating...</source>
        <translation>예열 중...</translation>
    </message>
    <message>
        <source>Preheating...
PC Sleep mode is not active while printer is running.</source>
        <translation>예열 중...
프린터가 동작하는 동안 PC 절전 모드가 해제됩니다.</translation>
    </message>
    <message>
        <source>Printing canceled.</source>
        <translation>출력이 취소되었습니다.</translation>
    </message>
    <message>
        <source>Printing complete.</source>
        <translation>출력이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Printing from the PC.</source>
        <translation>PC에서 출력 중입니다.</translation>
    </message>
    <message>
        <source>Printing from the SD Card.</source>
        <translation>SD 카드에서 출력 중입니다.</translation>
    </message>
    <message>
        <source>Ready to print.</source>
        <translation>출력 준비가 되었습니다.</translation>
    </message>
    <message>
        <source>Removing the filament...</source>
        <translation>필라멘트를 빼는 중...</translation>
    </message>
    <message>
        <source>The Filament has been loaded.</source>
        <translation>필라멘트를 넣었습니다.</translation>
    </message>
    <message>
        <source>The Filament has been unloaded.</source>
        <translation>필라멘트를 뺐습니다.</translation>
    </message>
    <message>
        <source>The Printer is not connected.</source>
        <translation>프린터가 연결되지 않았습니다.</translation>
    </message>
    <message>
        <source>The filament do not match.</source>
        <translation>필라멘트가 일치하지 않습니다.</translation>
    </message>
    <message>
        <source>The filament match.</source>
        <translation>필라멘트가 일치합니다.</translation>
    </message>
    <message>
        <source>The file could not be found:</source>
        <translation>파일을 찾을 수 없습니다:</translation>
    </message>
    <message>
        <source>The firmware versions do not match.</source>
        <translation>펌웨어 버전이 일치하지 않습니다.</translation>
    </message>
    <message>
        <source>The front door is open.</source>
        <translation>앞문이 열려 있습니다.</translation>
    </message>
    <message>
        <source>The printer is Sleeping...</source>
        <translation>프린터가 절전 중입니다...</translation>
    </message>
    <message>
        <source>The printer is connected.</source>
        <translation>프린터가 연결되었습니다.</translation>
    </message>
    <message>
        <source>The printing bed is moving...</source>
        <translation>출력 베드가 움직이는 중...</translation>
    </message>
    <message>
        <source>Unloading the filament...</source>
        <translation>필라멘트를 빼는 중...</translation>
    </message>
    <message>
        <source>Use the FW %s version.</source>
        <translation>FW %s 버전을 사용하세요.</translation>
    </message>
    <message>
        <source>Use the SW %s version.</source>
        <translation>SW %s 버전을 사용하세요.</translation>
    </message>
    <message>
        <source>Wake from the sleep mode.</source>
        <translation>절전 모드에서 깨어났습니다.</translation>
    </message>
    <message>
        <source>The printer is now performing a print job.
If you exit the program, the print job will be canceled.
Are you sure you want to exit?</source>
        <translation>프린터가 출력 중입니다.
프로그램을 종료하면 출력이 취소됩니다.
종료하시겠습니까?</translation>
    </message>
    <message>
        <source>Update to the latest firmware.
Some features may not work properly with older firmware versions.
(Please use the Firmware version %s)
Do you want to go to the homepage(%s)?</source>
        <translation>최신 펌웨어로 업데이트하세요.
이전 펌웨어 버전에서는 일부 기능이 제대로 동작하지 않을 수 있습니다.
(펌웨어 %s 버전을 사용하세요)
홈페이지(%s)로 이동하시겠습니까?</translation>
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
        <translation>프린터가 가열 또는 출력 중입니다.</translation>
    </message>
</context>
</TS>
